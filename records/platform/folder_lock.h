// An exclusive lock on a folder, so that two jobs that write into the same
// program folder run one after the other. It leaves no file behind and goes
// with the process, even a killed one: on POSIX flock() on the folder
// itself, on Windows a named mutex (folder_lock_win32.cpp says why).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mobconv::fs {

// What a front end is told while a job takes its folder's lock. Either may be
// left empty; by default nothing is told.
struct FolderLockNotices {
    // Once per lock, when another job has held it for about a second.
    std::function<void(const std::string& folder)> waiting;
    // The folder's file system offers no lock (or the folder cannot be opened
    // to lock it): the job goes on without one. `systemText` is the system's
    // message text for the error, in code page 932.
    std::function<void(const std::string& folder, const std::string& systemText)> unavailable;
};
void SetFolderLockNotices(FolderLockNotices notices);

// Held from construction, which waits for another holder to let go, to the
// end of the object. A folder that does not exist is not locked, and no
// notice is given: the job's own files then fail with their own message.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return handle_ != kNoHandle; }

  private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
};

}  // namespace mobconv::fs
