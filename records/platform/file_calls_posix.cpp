// The system's own calls for the POSIX file seam.
#include "records/platform/file_calls_posix.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace mobconv::platform {
namespace {

// Keeps the one table of function pointers that the seam's calls go through. It is filled with the
// system's calls at first use, so code that runs while the program is still loading finds it ready
// too. Calls() reads this same object and SetFileCalls() overwrites it, which is how a replacement
// reaches every later call. Nothing locks the swap, so it must be made while no other thread uses
// the table.
FileCalls& Current() {
    static FileCalls calls = SystemFileCalls();
    return calls;
}

}  // namespace

// Lambdas rather than the functions themselves: some are macros or variadic,
// and the table takes each at one fixed type.
FileCalls SystemFileCalls() {
    // The entries are matched to the members of FileCalls by position alone, so both must keep the
    // same order. The compiler catches a slip only where the types differ: close and fsync, or
    // stat and lstat, could change places unnoticed. The lambdas capture nothing, which is what
    // lets them become plain function pointers.
    return FileCalls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int folder, const char* name, int flags, mode_t mode) {
            // The mode is passed on even without O_CREAT, when the system ignores it.
            return ::openat(folder, name, flags, mode);
        },
        [](int fd) { return ::close(fd); },
        [](int fd, void* into, size_t size) { return ::read(fd, into, size); },
        [](int fd, const void* from, size_t size) { return ::write(fd, from, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd, off_t size) { return ::ftruncate(fd, size); },
        [](int fd, off_t offset, off_t size, unsigned int flags) {
            return ::sync_file_range(fd, offset, size, flags);
        },
        [](int fd, struct stat* into) { return ::fstat(fd, into); },
        [](const char* path, struct stat* into) { return ::stat(path, into); },
        [](const char* path, struct stat* into) { return ::lstat(path, into); },
        [](const char* path, char* into, size_t size) { return ::readlink(path, into, size); },
        [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](int fromFolder, const char* from, int toFolder, const char* to) {
            return ::renameat(fromFolder, from, toFolder, to);
        },
        [](int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
            return ::renameat2(fromFolder, from, toFolder, to, flags);
        },
        [](const char* path) { return ::unlink(path); },
        [](const char* path) { return ::opendir(path); },
        [](DIR* entries) { return ::readdir(entries); },
        [](DIR* entries) { return ::closedir(entries); },
        [](int folder, const char* name, struct stat* into, int flags) {
            return ::fstatat(folder, name, into, flags);
        },
        [](int folder, const char* name, int flags) { return ::unlinkat(folder, name, flags); },
        [](int folder, const char* name, int mode, int flags) {
            return ::faccessat(folder, name, mode, flags);
        },
        [](const char* path, char* names, size_t size) { return ::listxattr(path, names, size); },
        [](const char* path, const char* name, void* value, size_t size) {
            return ::getxattr(path, name, value, size);
        },
        [](int fd, const char* name, const void* value, size_t size, int flags) {
            return ::fsetxattr(fd, name, value, size, flags);
        },
        [](int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); },
        [](int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); },
        [](const struct timespec* wait, struct timespec* left) { return ::nanosleep(wait, left); },
    };
}

// Refers to the live table, not a copy: a reference kept across SetFileCalls() sees the new calls.
const FileCalls& Calls() { return Current(); }

// A test can copy Calls(), change one member, set the copy, and at its end set the returned table
// to undo it.
FileCalls SetFileCalls(const FileCalls& calls) {
    // Has to be a copy, since the assignment below overwrites the object that Current() refers to.
    const FileCalls before = Current();
    Current() = calls;
    return before;
}

}  // namespace mobconv::platform
