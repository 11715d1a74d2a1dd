// The inputs of the jobs as code page 932 text, whatever they were saved as:
// a file that is UTF-8 by the rule of input_encoding.h is converted to code
// page 932 as it is read; every other file gives its bytes unchanged. Both
// ways of reading a file, whole and piece by piece, go through here, so that
// every job reads every input alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "records/file_system.h"
#include "records/input_encoding.h"

namespace mobconv {

// Called with the path (as given) of each file that a reader took for UTF-8,
// when it decides so; the command line tells the user, the window does not.
// None (the default) for no notice.
using Utf8Notice = std::function<void(const std::string& path)>;
void SetUtf8Notice(Utf8Notice notice);

// Reads the file whole, up to its first NUL, as fs::ReadText does, and
// converts it when it is UTF-8. Throws EFOpenError: the failures of
// fs::ReadText and those of Utf8Converter.
fs::FileText ReadInputText(const std::string& path);

// A file read piece by piece as code page 932 text. Code page 932 and ASCII
// files cost one look at each piece; only a file whose first non-ASCII bytes
// could be UTF-8 is judged ahead, through a second reading of it.
class InputText {
  public:
    // Opens the file, with the failures of fs::InputFile.
    explicit InputText(const std::string& path);

    // Up to `size` bytes of the text; 0 at its end. Throws EFOpenError: a
    // read error, and the failures of Utf8Converter.
    std::size_t Read(char* into, std::size_t size);
    // Throws EFOpenError when the file changed since it was opened, as
    // fs::InputFile does at its end; for a reader at the end of the text.
    void RequireUnchanged() const;

  private:
    enum class Mode { kUndecided, kCp932, kUtf8 };

    std::size_t ReadRaw(char* into, std::size_t size);
    void Decide(const char* piece, std::size_t size);
    std::size_t ReadConverted(char* into, std::size_t size);

    std::string path_;
    fs::InputFile file_;
    Mode mode_ = Mode::kUndecided;
    std::string head_;             // the first bytes, read to look for the mark
    std::uint64_t delivered_ = 0;  // raw bytes read while undecided
    Utf8Converter converter_;
    std::string raw_;  // UTF-8 bytes read, a character cut off at the front
    std::string out_;  // converted bytes not yet given out
    std::size_t outAt_ = 0;
    bool rawEnded_ = false;
};

}  // namespace mobconv
