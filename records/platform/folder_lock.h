// An exclusive lock on a folder, so that two jobs that write into the same
// program folder run one after the other. Only those who may write the folder
// can hold it, so that a user who may only read it cannot stall the jobs: it
// is taken on a lock file in the folder (kLockFileName) that needs opening for
// writing, which the holder removes as it lets go. It goes with the process,
// even a killed one (folder_lock_posix.cpp and folder_lock_win32.cpp say how).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "records/platform/interrupt_cleanup.h"

namespace mobconv::platform {

// The lock file's name in the folder.
inline constexpr std::string_view kLockFileName = ".mobconv.lock";

// Why a job goes on without its folder's lock.
enum class NoLockReason {
    // The system's text says why: a file system that offers no locks, or the
    // lock file's name taken by a folder or a FIFO.
    kSystemError,
    // The lock file's name is a symbolic link, which a job never follows.
    kSymbolicLink,
    // The running user cannot make a lock file there that only those who may
    // write the folder may use (say, it cannot give it the folder's group).
    kCannotNarrow,
    // The name is another user's file, which no job holds (one left by a
    // killed job, or one that no job made), and the folder does not let the
    // running user replace it: its owner or the folder's owner can remove it.
    kCannotReplace,
    // The lock file was replaced under the job again and again.
    kKeptChanging,
};

// What a front end is told while a job takes its folder's lock. Any may be
// left empty; by default nothing is told.
struct FolderLockNotices {
    // Once per lock, when another job has held it for about a second.
    std::function<void(const std::string& folder)> waiting;
    // The lock cannot be had: the job goes on without one, for `reason`.
    // `systemText` is the system's message text for kSystemError, in code
    // page 932, and empty for the others.
    std::function<void(const std::string& folder, NoLockReason reason,
                       const std::string& systemText)>
        unavailable;
    // After `waiting`, about every 50 ms while the job still waits. A front
    // end that lets the user give up throws from here; the failure leaves the
    // lock's constructor, before the job has touched a file.
    std::function<void()> stillWaiting;
    // After `waiting`, once the wait is over: the lock held, or given up.
    std::function<void()> waitOver;
};
void SetFolderLockNotices(FolderLockNotices notices);

// Held from construction, which waits for another holder to let go, to the
// end of the object. A folder that does not exist is not locked, and no
// notice is given: the job's own files then fail with their own message. Nor
// is one that the running user may not write: the job cannot change anything
// there, and its first save fails with its own message.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return handle_ != kNoHandle; }

  private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;  // the lock file
    std::intptr_t folder_ = kNoHandle;  // the folder, where the platform keeps it open
    RememberedPath remembered_;
};

}  // namespace mobconv::platform
