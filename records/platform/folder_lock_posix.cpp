// POSIX implementation of the folder lock: a write lock (fcntl, on the open
// file description where the system has such locks) on a lock file in the
// folder. The kernel grants a write lock only on a descriptor open for
// writing, so a user who cannot write the lock file cannot hold it; and the
// lock file is made so that exactly those who may write the folder may write
// it. A flock() on the folder itself, as before, needed no more than read
// access, and so anyone who could read the folder could stall every job.
//
// The lock file's permissions: ours are the folder's write bits (owner;
// group, with the folder's group, when the folder is group-writable; others
// when it is world-writable). One made by someone else is trusted only when
// it lets no one write it who may not write the folder; one that does (a
// file of mode 0666 planted in a folder that others may only read) is
// replaced by a fresh one, which only a user who may write the folder can
// do, and in a sticky folder only its owner. Symbolic links, folders and
// FIFOs at the name are never opened as the lock file.
//
// The holder removes the lock file just before it lets go; whoever then gets
// the lock on the removed file sees that the name no longer leads to it and
// starts again. The lock goes with the process, even a killed one; the file
// that a killed job leaves is taken and removed by the next one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "records/core_texts.h"
#include "records/platform/folder_lock.h"
#include "records/platform/system_error.h"

namespace mobconv::platform {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kPollsBeforeNotice = 20;  // about a second
const std::string kName(kLockFileName);

#ifdef F_OFD_SETLK
// Locks of the open file description: two locks in one process exclude each
// other as two processes' do.
constexpr int kTryLock = F_OFD_SETLK;
#else
constexpr int kTryLock = F_SETLK;
#endif

FolderLockNotices& Notices() {
    static FolderLockNotices notices;
    return notices;
}

void TellUnavailable(const std::string& folder, const std::string& systemText) {
    if (Notices().unavailable) Notices().unavailable(folder, systemText);
}

void TellUnavailable(const std::string& folder, int error) {
    TellUnavailable(folder, platform::SystemErrorText(error));
}

// The write bits of the folder, for the owner, the group and others, as read
// and write bits of the lock file.
mode_t LockFileMode(const struct stat& folder) {
    mode_t mode = S_IRUSR | S_IWUSR;
    if ((folder.st_mode & S_IWGRP) != 0) mode |= S_IRGRP | S_IWGRP;
    if ((folder.st_mode & S_IWOTH) != 0) mode |= S_IROTH | S_IWOTH;
    return mode;
}

// Whether the lock file lets someone write it (and so hold the lock) whom
// the folder's own bits would not let write the folder.
bool WiderThanFolder(const struct stat& file, const struct stat& folder) {
    if ((folder.st_mode & S_IWOTH) != 0) return false;
    const bool groupMayWrite = (folder.st_mode & S_IWGRP) != 0 && file.st_gid == folder.st_gid;
    if ((file.st_mode & S_IWOTH) != 0) return true;
    if ((file.st_mode & S_IWGRP) != 0 && !groupMayWrite) return true;
    // Its owner may always make it writable; a file of root's, or of the
    // folder's owner, or of a member of a group that may write the folder, is
    // a writer's.
    return file.st_uid != 0 && file.st_uid != folder.st_uid && !groupMayWrite;
}

void GiveOurMode(int fd, const struct stat& file, const struct stat& folder) {
    const mode_t mode = LockFileMode(folder);
    if ((folder.st_mode & S_IWGRP) != 0 && file.st_gid != folder.st_gid) {
        // Permitted when the user is in that group; else the group cannot use
        // it, and a member says that it goes on without a lock.
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
    }
    if ((file.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

// A failure to make or open the lock file that only means that the running
// user may not write the folder.
bool MayNotWrite(int dir, int error) {
    if (error != EACCES && error != EPERM && error != EROFS) return false;
    return error == EROFS || ::faccessat(dir, ".", W_OK, AT_EACCESS) != 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Step { kHeld, kBusy, kAgain, kNoLock };

// Replaces a lock file that is wider than the folder by a fresh one of ours.
// Nobody holds the old one rightfully: a job takes no such file.
Step ReplaceWideLockFile(int dir, const struct stat& folder, const std::string& shownFolder) {
    char temporary[64];
    std::snprintf(temporary, sizeof temporary, "%s~%ld", kName.c_str(),
                  static_cast<long>(::getpid()));
    const int fd = ::openat(dir, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (!MayNotWrite(dir, errno)) TellUnavailable(shownFolder, errno);
        return Step::kNoLock;
    }
    struct stat made {};
    if (::fstat(fd, &made) == 0) GiveOurMode(fd, made, folder);
    ::close(fd);
    if (::renameat(dir, temporary, dir, kName.c_str()) != 0) {
        // EPERM in a sticky folder where the file is another user's.
        const int error = errno;
        ::unlinkat(dir, temporary, 0);
        TellUnavailable(shownFolder, error);
        return Step::kNoLock;
    }
    return Step::kAgain;
}

// Opens the lock file, making it when there is none, and tries the lock
// once. kHeld leaves the file open in `fd`.
Step TryOnce(int dir, const struct stat& folder, const std::string& shownFolder, int& fd) {
    constexpr int kOpen = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool made = true;
    fd = ::openat(dir, kName.c_str(), kOpen | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        fd = ::openat(dir, kName.c_str(), kOpen);
        // Removed by its holder in between.
        if (fd < 0 && errno == ENOENT) return Step::kAgain;
    }
    if (fd < 0) {
        // EACCES in a folder that the user may write: a lock file narrower
        // than the folder, left by someone else; told, as a missing lock is.
        const int error = errno;
        if (!MayNotWrite(dir, error)) TellUnavailable(shownFolder, error);
        return Step::kNoLock;
    }
    struct stat file {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(fd);
        TellUnavailable(shownFolder, std::string(texts::kNotRegularFile));
        return Step::kNoLock;
    }
    if (!made && WiderThanFolder(file, folder)) {
        // Also when it is the running user's: its owner may no longer write
        // the folder, and must not hold a lock that writers wait for.
        ::close(fd);
        return ReplaceWideLockFile(dir, folder, shownFolder);
    }
    if (made || file.st_uid == ::geteuid()) GiveOurMode(fd, file, folder);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result;
    do {
        result = ::fcntl(fd, kTryLock, &lock);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES) return Step::kBusy;
        // ENOLCK, EOPNOTSUPP, EINVAL: the file system offers no such lock.
        TellUnavailable(shownFolder, error);
        return Step::kNoLock;
    }
    // The lock is ours only if the name still leads to this file.
    struct stat named {};
    if (::fstatat(dir, kName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, file)) {
        ::close(fd);
        return Step::kAgain;
    }
    return Step::kHeld;
}

// Tells waitOver when the wait ends, given up or not.
struct WaitTold {
    bool told = false;
    ~WaitTold() {
        if (told && Notices().waitOver) Notices().waitOver();
    }
};

}  // namespace

void SetFolderLockNotices(FolderLockNotices notices) { Notices() = std::move(notices); }

FolderLock::FolderLock(const std::string& folder) {
    const std::string name = folder.empty() ? "." : folder;
    // A path only: the folder need not be readable, only written.
    const int dir = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        if (errno != ENOENT && errno != ENOTDIR) TellUnavailable(folder, errno);
        return;
    }
    struct stat folderStat {};
    if (::fstat(dir, &folderStat) != 0) {
        TellUnavailable(folder, errno);
        ::close(dir);
        return;
    }
    WaitTold wait;
    int fd = -1;
    try {
        for (int poll = 0;; ++poll) {
            const Step step = TryOnce(dir, folderStat, folder, fd);
            if (step == Step::kHeld) break;
            if (step == Step::kNoLock) {
                ::close(dir);
                return;
            }
            if (step == Step::kAgain) continue;
            if (poll == kPollsBeforeNotice) {
                wait.told = true;
                if (Notices().waiting) Notices().waiting(folder);
            }
            if (wait.told && Notices().stillWaiting) Notices().stillWaiting();
            std::this_thread::sleep_for(kPollInterval);
        }
    } catch (...) {
        ::close(dir);
        throw;
    }
    handle_ = fd;
    folder_ = dir;
    // A signal that ends the job removes the lock file with its temporary
    // files; without memory for that the next job removes it.
    try {
        remembered_.Make([&] { return name + (name.ends_with('/') ? "" : "/") + kName; });
    } catch (...) {
    }
}

FolderLock::~FolderLock() {
    if (!Held()) return;
    // While it is still held: the next holder then finds the name free or new.
    ::unlinkat(static_cast<int>(folder_), kName.c_str(), 0);
    remembered_.Forget();
    ::close(static_cast<int>(handle_));
    ::close(static_cast<int>(folder_));
}

}  // namespace mobconv::platform
