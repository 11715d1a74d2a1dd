// The save of an existing output in a folder where no file may be made
// beside it, so that no temporary file can be renamed over it: the output
// itself must be overwritten. As far as that allows, it is whole or not at
// all. The output is opened and locked against other jobs when the save
// begins, but not written while the job runs: the job's new bytes are kept
// where the user may write (in memory, and past kInMemory in a file of the
// system's temporary folder). At Finish() the output's old bytes are copied
// to a file of the temporary folder and flushed, and only then is the output
// overwritten, cut to the new text and flushed, with the ending signals (on
// Windows the console events) held off. A failure on the way writes the old
// bytes back; where even that fails, the copy stays and the failure says
// where. Only a process killed outright (or a power cut) in the middle of the
// overwrite leaves the output mixed; the copy of its old bytes is then in the
// temporary folder, named as ScratchName() says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/platform/interrupt_cleanup.h"
#include "records/platform/system_error.h"
#include "records/platform/wait_events.h"

namespace mobconv::platform {

// New bytes up to this size stay in memory.
inline constexpr std::uint64_t kInMemory = std::uint64_t{8} << 20;

// The wait for another job's lock on the output: a try every kLockPollMs,
// told after about a second, given up after about ten minutes.
inline constexpr int kLockPollMs = 50;
inline constexpr int kLockPollsBeforeNotice = 1000 / kLockPollMs;
inline constexpr int kLockPolls = 10 * 60 * 1000 / kLockPollMs;
// The random part of a scratch file's name (ScratchName).
inline constexpr std::size_t kScratchRandomLength = 6;

// The name in the temporary folder of the copy of `output`'s old bytes (or,
// with `kept` false, of its new bytes): "mobconv-kept-" (or "mobconv-new-"),
// `random`, "-" and the output's name, so that a user finds it by the name.
std::string ScratchName(bool kept, std::string_view random, std::string_view output);

class InPlaceSave {
  public:
    // Opens the existing `target` for reading and writing and takes the
    // jobs' lock on it, waiting while another job holds it. SystemError when
    // it cannot be opened, or the other job holds it for too long. The wait
    // is told to `events`.
    InPlaceSave(const std::string& target, WaitEvents& events);
    // Lets go of the output and removes the new bytes' file and, unless a
    // failure named it, the old bytes' copy.
    ~InPlaceSave();
    InPlaceSave(const InPlaceSave&) = delete;
    InPlaceSave& operator=(const InPlaceSave&) = delete;

    // Keeps `bytes` for the overwrite; the output is not touched.
    void Write(std::string_view bytes);
    // Puts the kept bytes into the output as the head says. SystemError of
    // kind kCode when nothing was touched; kOverwriteUndone or
    // kOverwriteLeft when the overwrite had begun.
    void Finish();

  private:
    void Spill();
    void KeepOldBytes();
    void Overwrite();
    SystemError WriteBack(SystemError failure) noexcept;
    void RemoveKept() noexcept;

    std::string target_;
    std::intptr_t file_;
    std::string staged_;      // the new bytes while they are few
    std::intptr_t spill_;     // or the file that holds them
    std::uint64_t size_ = 0;  // of the new bytes
    std::intptr_t kept_;      // the copy of the old bytes
    std::string keptPath_;    // removed at the end while not empty
    RememberedPath keptRemembered_;
    std::uint64_t keptSize_ = 0;
};

// Alive while a job runs (jobs/job_folder.h): the outputs that it overwrote
// in place stay locked until its end, so that another job waits for the
// whole of it, not for one save only, and two jobs end as one after the
// other. Without one, an output's lock goes when its save ends.
class OutputLocksHeld {
  public:
    OutputLocksHeld();
    ~OutputLocksHeld();
    OutputLocksHeld(const OutputLocksHeld&) = delete;
    OutputLocksHeld& operator=(const OutputLocksHeld&) = delete;
};

// The system's side of the save, in files_posix.cpp and files_win32.cpp;
// failures are SystemError.
namespace in_place {

inline constexpr std::intptr_t kNoFile = -1;

// The existing file open for reading and writing, with the jobs' lock on it
// (one byte far past any end, so that it keeps no reader out): another job's
// lock is waited for, polled, and told to `events` (WaitingForFile) after
// about a second; after about ten minutes it is the failure. Where the file
// system offers no locks, or a lock that no job takes (a reader's) is in the
// way, the save goes on without one.
std::intptr_t OpenLocked(const std::string& target, WaitEvents& events);
// A new file in the system's temporary folder that only the running user may
// open, named ScratchName(kept, ..., output); `path` is its path. A file for
// the new bytes (`kept` false) goes when it is closed, or at once.
std::intptr_t CreateScratch(bool kept, std::string_view output, std::string& path);
// Up to `size` bytes from where the file stands; 0 at its end.
std::size_t Read(std::intptr_t file, char* into, std::size_t size);
void WriteAll(std::intptr_t file, std::string_view bytes);
void Rewind(std::intptr_t file);
// The file ends at `size`, and all of it is on disk.
void CutAndFlush(std::intptr_t file, std::uint64_t size);
void Flush(std::intptr_t file);
void Close(std::intptr_t file) noexcept;
void Remove(const std::string& path) noexcept;

}  // namespace in_place

}  // namespace mobconv::platform
