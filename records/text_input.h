// The inputs of the jobs as code page 932 text, whatever they were saved as:
// a file that is UTF-8 by the rule of input_encoding.h is converted to code
// page 932 as it is read; every other file gives its bytes unchanged. Both
// ways of reading a file, whole and piece by piece, go through here, so that
// every job reads every input alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/file_system.h"
#include "records/input_encoding.h"
#include "records/job_events.h"

namespace mobconv {

class EFOpenError;

// What a reader tells once it has read and converted a file whole: how it
// read it, when that was not plain code page 932 or when the file was
// valid as both UTF-8 and code page 932 (then with the first line that the
// two readings read differently, as the file has its bytes).
struct EncodingNotice {
    std::string path;  // as given
    InputEncoding encoding = InputEncoding::kCp932;
    bool validAsBoth = false;
    std::uint64_t line = 0;
    std::string lineBytes;
};

// Reads the file whole, up to its first NUL (for UTF-16 its first U+0000),
// as fs::ReadText does, and converts it when it is UTF-8 or UTF-16. Throws
// EFOpenError: the failures of fs::ReadText, of InputConverter, a change of
// encoding, a file that looks like UTF-16 without its mark. How it read the
// file is told to `events` (InputRead) when that was not plain code page 932,
// or when the file was valid as both.
fs::FileText ReadInputText(const std::string& path, JobEvents& events = NoJobEvents());

// A file read piece by piece as code page 932 text. Code page 932 and ASCII
// files cost one look at each piece; only a file whose first lines with
// non-ASCII bytes are valid as both is judged ahead, through a second
// reading of it, up to the first evidence.
class InputText {
  public:
    // Opens the file, with the failures of fs::InputFile. A reader that
    // decodes on threads of its own defers the decoding: from the first
    // UTF-8 bytes on (without their mark), Read then gives the bytes as
    // they are, and the reader converts them with Decoder() and tells with
    // TellRead() once it has converted all. How it read the file is told to
    // `events` as ReadInputText tells it, once the text was read whole; a
    // reader on threads of its own (deferDecoding) has it held until
    // TellRead() or TellHeld(), which it calls on the job's thread.
    explicit InputText(const std::string& path, JobEvents& events = NoJobEvents(),
                       bool deferDecoding = false);

    // Up to `size` bytes of the text; 0 at its end. Throws EFOpenError: a
    // read error, the failures of InputConverter and a change of encoding.
    std::size_t Read(char* into, std::size_t size);
    // Throws EFOpenError when the file changed since it was opened, as
    // fs::InputFile does at its end; for a reader at the end of the text.
    void RequireUnchanged() const;

    // Whether Read now gives UTF-8 bytes left to the reader to convert.
    bool Undecoded() const { return mode_ == Mode::kUndecoded; }
    // A converter for the UTF-8 bytes of a piece that starts a line, whose
    // text starts `textStart` bytes into the file's text (after the mark).
    InputConverter Decoder(std::uint64_t textStart) const;
    // For a failure of a Decoder() that converted the bytes from
    // `textStart` on, which the caller raises after: refuses the text first
    // as Read would, when its opening looks like UTF-16 without a mark. On
    // whichever thread decoded.
    void RefuseDecodedAsUtf16(const EFOpenError& failure, std::uint64_t textStart) const;
    void TellRead() {
        Tell();
        TellHeld();
    }
    // Tells what was held of a reading that ended short of TellRead (a
    // failure of the job after the text was read whole): what a reader that
    // tells at once would have told by then.
    void TellHeld();

  private:
    enum class Mode { kUndecided, kCp932, kConverted, kUndecoded };
    std::size_t ReadPiece(char* into, std::size_t size);

    std::size_t ReadRaw(char* into, std::size_t size);
    std::size_t ReadJudged(char* into, std::size_t size);
    // Shows the judge the text of a piece read raw, and gives it.
    std::string_view JudgePiece(const char* piece, std::size_t got);
    void Decide(const char* piece, std::size_t size);
    void Convert(InputEncoding encoding, bool marked, TextPlace place);
    std::size_t ReadConverted(char* into, std::size_t size);
    [[noreturn]] void ThrowChange() const;
    // Refuses the text as UTF-16 without a mark, when a failure of its
    // encoding met `inOpening` (of the file's first kOpeningBytes) comes
    // from a file whose opening looks so.
    void RefuseUtf16First(const EFOpenError& failure, bool inOpening) const;
    void Tell();

    std::string path_;
    JobEvents* events_;
    fs::InputFile file_;
    Mode mode_ = Mode::kUndecided;
    InputEncoding encoding_ = InputEncoding::kCp932;
    std::string head_;             // the opening's bytes not yet given out
    std::uint64_t rawAt_ = 0;      // bytes read from the file
    std::uint64_t delivered_ = 0;  // text bytes given out unconverted
    EncodingJudge judge_;          // the text without a mark, as it is given out
    bool judged_ = false;          // the judge has seen the whole text
    EncodingNotice bothNotice_;    // the verdict of a text valid as both
    bool told_ = false;
    bool held_ = false;  // a notice in heldNotice_ not yet told
    EncodingNotice heldNotice_;
    bool deferred_ = false;
    bool marked_ = false;
    InputConverter converter_;
    std::string raw_;  // bytes read, a character cut off at the front
    std::string out_;  // converted bytes not yet given out
    std::size_t outAt_ = 0;
    bool rawEnded_ = false;
};

}  // namespace mobconv
