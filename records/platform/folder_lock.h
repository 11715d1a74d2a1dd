// An exclusive lock on a folder, so that two jobs that write into the same
// program folder run one after the other. Only those who may write the folder
// can hold it, so that a user who may only read it cannot stall the jobs: it
// is taken on a lock file in the folder (kLockFileName) that needs opening for
// writing, which the holder removes as it lets go. It goes with the process,
// even a killed one (folder_lock_posix.cpp and folder_lock_win32.cpp say how;
// folder_lock.cpp holds the waiting that both share).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/platform/interrupt_cleanup.h"
#include "records/platform/wait_events.h"

namespace mobconv::platform {

// The lock file's name in the folder.
inline constexpr std::string_view kLockFileName = ".mobconv.lock";

// Held from construction, which waits for another holder to let go, to the
// end of the object. A folder that does not exist is not locked, and no
// notice is given: the job's own files then fail with their own message. Nor
// is one that the running user may not write: the job cannot change anything
// there, and its first save fails with its own message. The wait, and going
// on without a lock, are told to `events` (wait_events.h).
class FolderLock {
  public:
    FolderLock(const std::string& folder, WaitEvents& events);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return handle_ != kNoHandle; }

    // Why the system's side found no lock to be had: told when `told`.
    struct Refusal {
        bool told = false;
        NoLockReason reason = NoLockReason::kSystemError;
        std::string systemText;
    };

  private:
    // One try of the system's side (folder_lock_posix.cpp,
    // folder_lock_win32.cpp); the waiting, the tries again and what is told
    // when are the rule of folder_lock.cpp, the same on both.
    enum class Try {
        kHeld,     // handle_ holds the lock
        kBusy,     // another job holds it: waited for
        kAgain,    // the lock file changed under the try: tried again at once
        kRefused,  // refused for a moment: tried a few times, then no lock
        kNoLock,   // none to be had: told when the refusal says so
    };
    // Opens the folder to lock; false for one that is not to be locked.
    bool OpenFolder(const std::string& folder, Refusal& why);
    Try TryOnce(Refusal& why);
    // The folder let go of, where no lock was taken.
    void CloseFolder() noexcept;
    // Lets go of the lock held.
    void LetGo() noexcept;

    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;  // the lock file
    std::intptr_t folder_ = kNoHandle;  // the folder, where the platform keeps it open
    std::string lockPath_;              // the lock file's path
    RememberedPath remembered_;
};

}  // namespace mobconv::platform
