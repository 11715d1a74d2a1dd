// What the platform tells the front end of the job that it works for while
// it waits: for the folder's lock, for a file that another program holds, or
// why it goes on without a lock. Each job passes its own (records/job_events.h
// adds what the records tell); a call that waits is handed it, and the events
// are told on the thread that made the call. By default nothing is told.
#pragma once

#include <string>

namespace mobconv::platform {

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

class WaitEvents {
  public:
    // Once per lock, when another job has held it for about a second.
    virtual void WaitingForFolder(const std::string& folder);
    // After WaitingForFolder, about every 50 ms while the job still waits. A
    // front end that lets the user give up throws from here; the failure
    // leaves the lock's constructor, before the job has touched a file.
    virtual void StillWaitingForFolder();
    // After WaitingForFolder, once the wait is over: the lock held, or given
    // up.
    virtual void FolderWaitOver();
    // The lock cannot be had: the job goes on without one, for `reason`.
    // `systemText` is the system's message text for kSystemError, in code
    // page 932, and empty for the others.
    virtual void NoFolderLock(const std::string& folder, NoLockReason reason,
                              const std::string& systemText);
    // A file operation waits because another program holds the file (a
    // scanner, an indexer, a sync client), or another job an output that is
    // overwritten in place: at most once per operation, with the path as
    // given.
    virtual void WaitingForFile(const std::string& path);

  protected:
    WaitEvents() = default;
    WaitEvents(const WaitEvents&) = default;
    WaitEvents& operator=(const WaitEvents&) = default;
    ~WaitEvents() = default;
};

// Events that go nowhere, for a call whose waits no one is told of.
WaitEvents& NoWaitEvents();

}  // namespace mobconv::platform
