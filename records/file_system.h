// The core's file rules on top of the platform's file seam
// (records/platform/files.h): whole texts up to their first NUL, saves that
// replace a file whole, and the system's failures turned into the core's
// failures and messages.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "records/errors.h"
#include "records/platform/files.h"
#include "records/platform/memory_block.h"
#include "records/platform/separators.h"
#include "records/platform/system_error.h"
#include "records/text/bytes.h"

namespace mobconv::fs {

// The bytes of a text file, up to its first NUL byte: a NUL ends the text,
// so nothing after it is read (a sparse file of zeros costs nothing).
struct FileText {
    platform::MemoryBlock bytes;
    std::size_t size = 0;
};

// Reads a regular file whole, or up to its first NUL. Throws EFOpenError
// (also for a folder, a FIFO or a device, for a file too large to hold in
// memory, and for one that changed while it was read, as InputFile tells).
// A wait for another program that holds a file is told to `events`, here
// and in the calls below that take them.
FileText ReadText(const std::string& path, platform::WaitEvents& events = platform::NoWaitEvents());

using platform::FileStamp;

// A regular file open for reading, read piece by piece. Opening has the
// failures of ReadText; a read error is an EFOpenError for the file too.
// At its end the file must still be the one that was opened: written, cut,
// grown or another file put at its name meanwhile is an EFOpenError for it
// (texts::kChangedWhileRead), since what was read may be no version of it.
class InputFile {
  public:
    explicit InputFile(const std::string& path,
                       platform::WaitEvents& events = platform::NoWaitEvents());
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to `size` bytes; 0 at the end of the file, once it was found
    // unchanged.
    std::size_t Read(char* into, std::size_t size);
    // The end's check, for a reader that stops before the end (at a NUL).
    void RequireUnchanged() const;
    // The file as it was when it was opened.
    const FileStamp& Opened() const { return opened_; }
    // The changed file's failure, for a reader that finds it another way.
    [[noreturn]] void ThrowChanged() const;

  private:
    std::string path_;
    platform::WaitEvents* events_;
    std::unique_ptr<platform::ReadingFile> file_;
    FileStamp opened_;
};

// Opens the file as ReadText does, with the same failures, and gives its
// stamp without reading its bytes.
FileStamp StampOf(const std::string& path, platform::WaitEvents& events = platform::NoWaitEvents());
// The file's size as a hint (how large a table to make, whether threads
// pay): 0 when it cannot be told, for no hint must fail a job.
std::uint64_t SizeHint(const std::string& path,
                       platform::WaitEvents& events = platform::NoWaitEvents());

// Replaces a file whole without ever leaving it half written: the new bytes
// go to a temporary file beside it (named as temporary_names.h says), which
// Commit() flushes to disk and renames over the old one. Until then, and
// whenever anything fails, the old file is untouched; a replacer destroyed
// without Commit() removes its temporary file, and so does a signal (on
// Windows a console event) that ends the process meanwhile. The target's
// permissions are kept. Throws EFCreateError when the file cannot be created
// or replaced: also when the name is taken by a folder, a FIFO or a device,
// and when the system would not let the running user write the existing
// file (on POSIX its mode, owner, ACL or immutable attribute, a link that
// open() would not follow or a link loop; on Windows the read-only attribute
// or another program holding it unshared), since the rename would replace it
// all the same. Throws EWriteError when fewer bytes were written than asked.
// An existing, writable file in a folder where no file may be created is
// overwritten at Commit() instead, locked against other jobs, and written back
// when that fails: EWriteError then says whether its old bytes are back or
// where they are kept (records/platform/in_place_save.h).
class FileReplacer {
  public:
    explicit FileReplacer(const std::string& path,
                          platform::WaitEvents& events = platform::NoWaitEvents());
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Inline for the bytes that fit the buffer: a job writes a line in
    // many small pieces.
    void Write(std::string_view bytes) {
        if (bytes.size() <= kBufferSize - used_) {
            text::bytes::Copy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return;
        }
        WriteBeyondBuffer(bytes);
    }
    void Commit();

  private:
    void WriteBeyondBuffer(std::string_view bytes);
    void WriteThrough(std::string_view bytes);
    void Flush();

    std::string path_;  // as given, for messages
    std::unique_ptr<platform::ReplacingFile> file_;
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
    std::unique_ptr<char[]> buffer_;  // the first used_ bytes to be written
    std::size_t used_ = 0;
};

// Replaces `path` with `bytes` through a FileReplacer.
void ReplaceFile(const std::string& path, std::string_view bytes,
                 platform::WaitEvents& events = platform::NoWaitEvents());

// Removes the temporary files that saves of `name` left in `folder` (which
// ends with its separator) when the process was killed; regular files only.
void RemoveStaleTemporaries(const std::string& folder, std::string_view name) noexcept;

// Deletes a file; whether that worked is not reported.
void RemoveFile(const std::string& path) noexcept;

// The name expanded against the current folder, not canonicalised.
std::string FullPath(const std::string& path);

// The system's message text for one of its own codes (errno on POSIX,
// GetLastError() on Windows), in code page 932.
using platform::SystemErrorText;

// The text that a file message quotes for a failure.
std::string FailureText(const platform::SystemError& error);
// The same failure as data, for the front ends' own words.
FailureReason ReasonOf(const platform::SystemError& error);

using platform::kSeparator;

}  // namespace mobconv::fs
