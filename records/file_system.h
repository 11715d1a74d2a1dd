// The few file-system calls of the core, behind one seam so that a Windows
// build swaps the implementation file and not the design.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/interrupt_cleanup.h"
#include "records/memory_block.h"

namespace mobconv::fs {

// The bytes of a text file, up to its first NUL byte: a NUL ends the text,
// so nothing after it is read (a sparse file of zeros costs nothing).
struct FileText {
    memory::Block bytes;
    std::size_t size = 0;
};

// Reads a regular file whole, or up to its first NUL. Throws EFOpenError
// (also for a folder, a FIFO or a device, and for a file too large to hold
// in memory).
FileText ReadText(const std::string& path);

// A regular file open for reading, read piece by piece. Opening has the
// failures of ReadText; a read error is an EFOpenError for the file too.
class InputFile {
  public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to `size` bytes; 0 at the end of the file.
    std::size_t Read(char* into, std::size_t size);

  private:
    std::string path_;
    int fd_ = -1;
};

// One version of a file, as far as the file system tells without reading it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Opens the file as ReadText does, with the same failures, and gives its
// stamp without reading its bytes.
FileStamp StampOf(const std::string& path);

// Replaces a file whole without ever leaving it half written: the new bytes
// go to a temporary file beside it (named as temporary_names.h says), which
// Commit() flushes to disk and renames over the old one. Until then, and
// whenever anything fails, the old file is untouched; a replacer destroyed
// without Commit() removes its temporary file, and so does a signal that ends
// the process meanwhile. A symlink is followed, so its target is replaced,
// but only where open() would follow it: in a sticky folder that everyone may
// write, only a link of the running user or of the folder's owner. The
// target's permissions are kept. Throws EFCreateError when the file cannot be
// created or replaced: also when the name is taken by a folder, a FIFO or a
// device, a link that may not be followed or a link loop, and when the
// running user could not open the existing file for writing (its mode, owner,
// ACL or immutable attribute), since the rename would replace it all the
// same. Throws EWriteError when fewer bytes were written than asked.
class FileReplacer {
  public:
    explicit FileReplacer(const std::string& path);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    void Write(std::string_view bytes);
    void Commit();

  private:
    void Flush();
    void Discard() noexcept;

    std::string path_;    // as given, for messages
    std::string target_;  // the file that is replaced, symlinks followed
    std::string temp_;
    interrupt::RememberedPath remembered_;
    int fd_ = -1;
    std::string buffer_;
};

// Replaces `path` with `bytes` through a FileReplacer.
void ReplaceFile(const std::string& path, std::string_view bytes);

// Removes the temporary files that saves of `name` left in `folder` (which
// ends with its separator) when the process was killed; regular files only.
void RemoveStaleTemporaries(const std::string& folder, std::string_view name) noexcept;

// For tests: called by Commit() just before the rename, with the path of the
// file replaced; nullptr (the default) for none.
using CommitHook = void (*)(const std::string& target);
void SetCommitHook(CommitHook hook) noexcept;

// Deletes a file; whether that worked is not reported.
void RemoveFile(const std::string& path) noexcept;

// The name expanded against the current folder, not canonicalised.
std::string FullPath(const std::string& path);

// The system's message text for an errno value, in code page 932.
std::string SystemErrorText(int error);

// The platform's path separator.
#ifdef _WIN32
inline constexpr std::string_view kSeparator = "\\";
#else
inline constexpr std::string_view kSeparator = "/";
#endif

}  // namespace mobconv::fs
