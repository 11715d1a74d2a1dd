// POSIX implementation of the folder lock: a write lock (fcntl, on the open
// file description where the system has such locks) on a lock file in the
// folder. The kernel grants a write lock only on a descriptor open for
// writing, and a read lock only on one open for reading, so the lock file is
// made so that exactly those who may write the folder may open it at all. A
// flock() on the folder itself, as before, needed no more than read access,
// and so anyone who could read the folder could stall every job.
//
// The lock file's permissions: read and write for the owner; for the group,
// when the folder is group-writable and the file has the folder's group; for
// others when the folder is world-writable. A job makes it under a name of
// its own, gives it these and puts it in place only then, so that the name
// never leads to a lock file that is not yet narrow; where it cannot be made
// narrow enough (the folder's group cannot be given), the job goes on without
// the lock and says why. A job never changes the mode or owner of a lock
// file that it did not make: one that is not as a job makes it (more than one
// link, another mode, not empty) or that lets someone open it who may not
// write the folder (a file planted there, or one that an owner's touch left
// readable) is replaced by a fresh one, which only a user who may write the
// folder can do, and in a sticky folder only its owner. One that the running
// user may not open is another user's job's, held or left by a killed job:
// the kernel's list of locks tells which, and a left one is replaced too.
// Where the folder does not allow the replace, the job goes on without the
// lock and says who can remove the file. Symbolic links, folders and FIFOs at
// the name are never opened as the lock file.
//
// The holder removes the lock file just before it lets go; whoever then gets
// the lock on the removed file sees that the name no longer leads to it and
// starts again. The lock goes with the process, even a killed one; the file
// that a killed job leaves is taken and removed by the next one. An ending
// signal is held off while the job makes its files and takes the lock, so it
// never leaves one of them behind.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "records/core_texts.h"
#include "records/platform/file_calls_posix.h"
#include "records/platform/folder_lock.h"
#include "records/platform/system_error.h"

namespace mobconv::platform {
namespace {

// Ours, put at the name, tried again at once this many times at most.
constexpr int kMostPuts = 8;
const std::string kName(kLockFileName);

#ifdef F_OFD_SETLK
// Locks of the open file description: two locks in one process exclude each
// other as two processes' do.
constexpr int kTryLock = F_OFD_SETLK;
#else
constexpr int kTryLock = F_SETLK;
#endif

using Refusal = FolderLock::Refusal;

void Tell(Refusal& why, NoLockReason reason, std::string systemText = {}) {
    why = {true, reason, std::move(systemText)};
}

void Tell(Refusal& why, int error) {
    Tell(why, NoLockReason::kSystemError, platform::SystemErrorText(error));
}

// The mode of a lock file that a job made, with the group that it has.
mode_t LockFileMode(const struct stat& folder, gid_t group) {
    mode_t mode = S_IRUSR | S_IWUSR;
    if ((folder.st_mode & S_IWGRP) != 0 && group == folder.st_gid) mode |= S_IRGRP | S_IWGRP;
    if ((folder.st_mode & S_IWOTH) != 0) mode |= S_IROTH | S_IWOTH;
    return mode;
}

// Whether the lock file lets someone open it (and so hold or stall the lock)
// whom the folder's own bits would not let write the folder.
bool WiderThanFolder(const struct stat& file, const struct stat& folder) {
    if ((folder.st_mode & S_IWOTH) != 0) return false;
    const bool groupMayWrite = (folder.st_mode & S_IWGRP) != 0 && file.st_gid == folder.st_gid;
    if ((file.st_mode & (S_IROTH | S_IWOTH)) != 0) return true;
    if ((file.st_mode & (S_IRGRP | S_IWGRP)) != 0 && !groupMayWrite) return true;
    // Its owner may always open it; a file of root's, or of the folder's
    // owner, or with a group that may write the folder, is a writer's.
    return file.st_uid != 0 && file.st_uid != folder.st_uid && !groupMayWrite;
}

// Whether the file is one that a job made and may hold: anything else at the
// name is replaced, never changed.
bool AsAJobMakesIt(const struct stat& file, const struct stat& folder) {
    return S_ISREG(file.st_mode) && file.st_nlink == 1 && file.st_size == 0 &&
           (file.st_mode & 07777) == LockFileMode(folder, file.st_gid) &&
           !WiderThanFolder(file, folder);
}

// A failure to make or open the lock file that only means that the running
// user may not write the folder.
bool MayNotWrite(int dir, int error) {
    if (error != EACCES && error != EPERM && error != EROFS) return false;
    return error == EROFS || Calls().faccessat(dir, ".", W_OK, AT_EACCESS) != 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Held { kYes, kNo, kUnknown };

// Whether any process holds a lock on the file, by the kernel's list of
// locks: for a file that the running user may not open.
Held LockedByAnyone(const struct stat& file) {
    FILE* const locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr) return Held::kUnknown;
    char line[256];
    Held held = Held::kNo;
    while (held == Held::kNo && std::fgets(line, sizeof line, locks) != nullptr) {
        // "1: POSIX  ADVISORY  WRITE 4132 fe:00:10952849 0 EOF", and "1: ->
        // ..." for a waiter; the device and inode are the one field with two
        // colons.
        unsigned int devMajor = 0;
        unsigned int devMinor = 0;
        unsigned long long inode = 0;
        for (char* field = line; *field != '\0'; ++field) {
            if (field != line && field[-1] != ' ') continue;
            int used = 0;
            if (std::sscanf(field, "%x:%x:%llu%n", &devMajor, &devMinor, &inode, &used) == 3 &&
                (field[used] == ' ' || field[used] == '\n')) {
                if (inode == file.st_ino && devMajor == major(file.st_dev) &&
                    devMinor == minor(file.st_dev)) {
                    held = Held::kYes;
                }
                break;
            }
        }
    }
    std::fclose(locks);
    return held;
}

// kPut: a lock file of the job's own now at the name, to be tried at once.
enum class Step { kHeld, kBusy, kAgain, kPut, kNoLock };

// Makes a lock file of the job's own under a name of its own, narrow as the
// folder wants it, and puts it at the lock file's name: in place of what is
// there when `replace`, else only where there is nothing. The temporary name
// is the job's for the time that ending signals are held off, and so never
// left behind.
Step PutOurLockFile(int dir, const struct stat& folder, Refusal& why, bool replace) {
    const FileCalls& calls = Calls();
    char temporary[64];
    std::snprintf(temporary, sizeof temporary, "%s~%ld", kName.c_str(),
                  static_cast<long>(::getpid()));
    const int fd = calls.openat(
        dir, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (!MayNotWrite(dir, errno)) Tell(why, errno);
        return Step::kNoLock;
    }
    struct stat made {};
    bool narrow = false;
    if (calls.fstat(fd, &made) == 0) {
        if ((folder.st_mode & S_IWGRP) != 0 && made.st_gid != folder.st_gid &&
            calls.fchown(fd, static_cast<uid_t>(-1), folder.st_gid) == 0) {
            made.st_gid = folder.st_gid;
        }
        // Without the folder's group the file keeps no group bits.
        const mode_t mode = LockFileMode(folder, made.st_gid);
        if ((made.st_mode & 07777) == mode || calls.fchmod(fd, mode) == 0) {
            made.st_mode = (made.st_mode & ~static_cast<mode_t>(07777)) | mode;
            narrow = !WiderThanFolder(made, folder);
        }
    }
    calls.close(fd);
    if (!narrow) {
        Calls().unlinkat(dir, temporary, 0);
        Tell(why, NoLockReason::kCannotNarrow);
        return Step::kNoLock;
    }
    const int result = replace
                           ? calls.renameat(dir, temporary, dir, kName.c_str())
                           : calls.renameat2(dir, temporary, dir, kName.c_str(), RENAME_NOREPLACE);
    if (result == 0) return Step::kPut;
    const int error = errno;
    Calls().unlinkat(dir, temporary, 0);
    // Made by another job meanwhile.
    if (!replace && error == EEXIST) return Step::kAgain;
    if (!replace && (error == EINVAL || error == ENOSYS)) {
        // A file system that cannot rename without replacing: the lock file
        // made at its name, where it is narrow only from the next moment.
        const int direct =
            calls.openat(dir, kName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         LockFileMode(folder, made.st_gid));
        if (direct >= 0) {
            calls.fchmod(direct, LockFileMode(folder, made.st_gid));
            calls.close(direct);
            return Step::kPut;
        }
        return Step::kAgain;
    }
    // EPERM in a sticky folder where the file is another user's.
    if (error == EPERM || error == EACCES) {
        Tell(why, NoLockReason::kCannotReplace);
    } else {
        Tell(why, error);
    }
    return Step::kNoLock;
}

// What is at the lock file's name where it cannot be opened for writing.
Step Unopenable(int dir, const struct stat& folder, Refusal& why, int error) {
    struct stat named {};
    if (Calls().fstatat(dir, kName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? Step::kAgain : (Tell(why, error), Step::kNoLock);
    }
    if (S_ISLNK(named.st_mode)) {
        Tell(why, NoLockReason::kSymbolicLink);
        return Step::kNoLock;
    }
    if ((error != EACCES && error != EPERM) || !S_ISREG(named.st_mode)) {
        if (!MayNotWrite(dir, error)) Tell(why, error);
        return Step::kNoLock;
    }
    if (MayNotWrite(dir, error)) return Step::kNoLock;
    // Another user's, narrower than the running user's rights: a job of
    // theirs that holds it is waited for; one left by a killed job, or a
    // file that lets in those who may not write the folder, is replaced.
    if (AsAJobMakesIt(named, folder)) {
        const Held held = LockedByAnyone(named);
        if (held == Held::kYes) return Step::kBusy;
        if (held == Held::kUnknown) {
            Tell(why, NoLockReason::kCannotReplace);
            return Step::kNoLock;
        }
    }
    return PutOurLockFile(dir, folder, why, true);
}

// Opens the lock file, making it when there is none, and tries the lock
// once; `justPut` when the job's own was just put there. kHeld leaves the
// file open in `fd`.
Step TryLockFile(int dir, const struct stat& folder, Refusal& why, int& fd, bool justPut = false) {
    constexpr int kOpen = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    fd = Calls().openat(dir, kName.c_str(), kOpen, 0);
    if (fd < 0 && errno == ENOENT) return PutOurLockFile(dir, folder, why, false);
    if (fd < 0) return Unopenable(dir, folder, why, errno);
    struct stat file {};
    if (Calls().fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        // A FIFO that someone reads, or a device.
        Calls().close(fd);
        Tell(why, NoLockReason::kSystemError, std::string(texts::kNotRegularFile));
        return Step::kNoLock;
    }
    if (!AsAJobMakesIt(file, folder)) {
        // Also when it is the running user's: its owner may no longer write
        // the folder, and must not hold a lock that writers wait for.
        Calls().close(fd);
        return PutOurLockFile(dir, folder, why, true);
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result;
    do {
        result = Calls().fcntlLock(fd, kTryLock, &lock);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        Calls().close(fd);
        if (error == EAGAIN || error == EACCES) return Step::kBusy;
        // ENOLCK, EOPNOTSUPP, EINVAL: the file system offers no such lock,
        // and no job holds the file; the job's own goes again.
        if (justPut) Calls().unlinkat(dir, kName.c_str(), 0);
        Tell(why, error);
        return Step::kNoLock;
    }
    // The lock is ours only if the name still leads to this file.
    struct stat named {};
    if (Calls().fstatat(dir, kName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(named, file)) {
        Calls().close(fd);
        return Step::kAgain;
    }
    return Step::kHeld;
}

}  // namespace

bool FolderLock::OpenFolder(const std::string& folder, Refusal& why) {
    const std::string name = folder.empty() ? "." : folder;
    // A path only: the folder need not be readable, only written.
    const int dir = Calls().open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) {
        if (errno != ENOENT && errno != ENOTDIR) Tell(why, errno);
        return false;
    }
    folder_ = dir;
    lockPath_ = name + (name.ends_with('/') ? "" : "/") + kName;
    return true;
}

FolderLock::Try FolderLock::TryOnce(Refusal& why) {
    const int dir = static_cast<int>(folder_);
    struct stat folderStat {};
    if (Calls().fstat(dir, &folderStat) != 0) {
        Tell(why, errno);
        return Try::kNoLock;
    }
    int fd = -1;
    bool held = false;
    Step step = Step::kNoLock;
    try {
        // The ending signals held off meanwhile: the lock file held is
        // remembered for the signal handler before they come through, and a
        // temporary one is gone.
        remembered_.Make([&] {
            step = TryLockFile(dir, folderStat, why, fd);
            // Ours, taken before the signals come through.
            for (int put = 0; step == Step::kPut && put < kMostPuts; ++put) {
                step = TryLockFile(dir, folderStat, why, fd, true);
            }
            if (step == Step::kPut) step = Step::kAgain;
            held = step == Step::kHeld;
            return held ? lockPath_ : std::string();
        });
    } catch (...) {
        // No memory for the path of a lock file just taken.
        if (held) {
            const RenameGuard guard(remembered_);
            Calls().unlinkat(dir, kName.c_str(), 0);
            Calls().close(fd);
        }
        throw;
    }
    switch (step) {
        case Step::kHeld:
            handle_ = fd;
            return Try::kHeld;
        case Step::kBusy:
            return Try::kBusy;
        case Step::kAgain:
            return Try::kAgain;
        case Step::kPut:
        case Step::kNoLock:
            break;
    }
    return Try::kNoLock;
}

void FolderLock::CloseFolder() noexcept {
    if (folder_ == kNoHandle) return;
    Calls().close(static_cast<int>(folder_));
    folder_ = kNoHandle;
}

void FolderLock::LetGo() noexcept {
    // Forgotten first, with the ending signals held off: a handler must not
    // remove by its path a file that the next holder made there.
    const RenameGuard guard(remembered_);
    // While it is still held: the next holder then finds the name free or new.
    Calls().unlinkat(static_cast<int>(folder_), kName.c_str(), 0);
    Calls().close(static_cast<int>(handle_));
    CloseFolder();
}

}  // namespace mobconv::platform
