// Files on disk as the system offers them: one read in pieces, one replaced
// whole through a temporary file beside it, and the few calls around them.
// Paths are UTF-8 text (on POSIX any bytes but NUL, as the file system has
// them); failures are SystemError. The core's file rules and messages sit on
// top of this, in records/file_system.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/platform/interrupt_cleanup.h"
#include "records/platform/wait_events.h"

namespace mobconv::platform {

class InPlaceSave;

// One version of a file, as far as the file system tells without reading it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// A regular file on disk, open for reading; on Windows others may read, write
// and delete it meanwhile, as they may on POSIX (a file changed while it was
// read shows in its stamp). A folder is the system's failure; a FIFO, a
// device or a pipe is SystemError::NotRegularFile, found without blocking.
// A wait for another program that holds the file is told to `events`.
class ReadingFile {
  public:
    explicit ReadingFile(const std::string& path, WaitEvents& events = NoWaitEvents());
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

    FileStamp Stamp() const;
    // Up to `size` bytes; 0 at the end of the file.
    std::size_t Read(char* into, std::size_t size);

  private:
    std::intptr_t handle_;
    [[maybe_unused]] std::string path_;  // for the notice of a wait (Windows)
    [[maybe_unused]] WaitEvents* events_;
};

// The new version of a file, written to a temporary file beside it (named as
// temporary_names.h says, and remembered for the interrupt cleanup) and then
// renamed over it. The constructor refuses, before anything is written, a
// target that the system would not let the running user replace by writing
// to it; the platform's file says which. Destroying it without Rename(), or
// Discard(), removes the temporary file. The name always holds the old file
// whole or the new one: a rename that fails halfway (Windows) is undone or
// completed, and a temporary file that may hold the only copy of the new
// text is never removed.
//
// Where the folder lets no file be created but the target exists and may be
// written, the target itself is overwritten at Finish(), after the job has
// written all its bytes elsewhere, and under a lock against other jobs
// (in_place_save.h says how far that is whole or nothing). A wait for
// another program that holds the file, or for another job that overwrites it
// in place, is told to `events`, which outlives the object.
class ReplacingFile {
  public:
    explicit ReplacingFile(const std::string& path, WaitEvents& events = NoWaitEvents());
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Writes all of `bytes`.
    void Write(std::string_view bytes);
    // Flushes the file to disk and closes it.
    void Finish();
    // Puts the finished file in the target's place.
    void Rename();
    void Discard() noexcept;

    // The file that is replaced: links followed, or the full path.
    const std::string& Target() const { return target_; }

  private:
    std::string target_;
    std::string temp_;
    // Windows: told of the waits for a target held by another program.
    [[maybe_unused]] WaitEvents* events_;
    RememberedPath remembered_;
    std::intptr_t handle_;
    // POSIX: the target's folder, open while the save lasts (files_posix.cpp).
    [[maybe_unused]] std::intptr_t folder_ = -1;
    std::uint64_t written_ = 0;
    std::unique_ptr<InPlaceSave> inPlace_;
};

// Removes the temporary files that saves of `name` left in `folder` (which
// ends with its separator) when the process was killed; regular files only.
void RemoveStaleTemporaries(const std::string& folder, std::string_view name) noexcept;

// Deletes a file; whether that worked is not reported.
void RemoveFile(const std::string& path) noexcept;

// Whether the system says that nothing is at `path` (it, or a folder on the
// way to it, does not exist); a path that cannot be looked at is not missing.
bool NothingAt(const std::string& path) noexcept;

// The name expanded against the current folder, not canonicalised.
std::string FullPath(const std::string& path);

}  // namespace mobconv::platform
