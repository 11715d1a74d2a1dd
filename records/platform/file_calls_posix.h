// The POSIX table of the file seam's system calls (file_calls.h says why).
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>

#include "records/platform/file_calls.h"

namespace mobconv::platform {

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*openat)(int folder, const char* name, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* into, size_t size);
    ssize_t (*write)(int fd, const void* from, size_t size);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    int (*syncFileRange)(int fd, off_t offset, off_t size, unsigned int flags);
    int (*fstat)(int fd, struct stat* into);
    int (*stat)(const char* path, struct stat* into);
    int (*lstat)(const char* path, struct stat* into);
    ssize_t (*readlink)(const char* path, char* into, size_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*rename)(const char* from, const char* to);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
    int (*renameat2)(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned int flags);
    int (*unlink)(const char* path);
    DIR* (*opendir)(const char* path);
    dirent* (*readdir)(DIR* entries);
    int (*closedir)(DIR* entries);
    int (*fstatat)(int folder, const char* name, struct stat* into, int flags);
    int (*unlinkat)(int folder, const char* name, int flags);
    int (*faccessat)(int folder, const char* name, int mode, int flags);
    ssize_t (*listxattr)(const char* path, char* names, size_t size);
    ssize_t (*getxattr)(const char* path, const char* name, void* value, size_t size);
    int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
    int (*fcntlLock)(int fd, int command, struct flock* lock);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*nanosleep)(const struct timespec* wait, struct timespec* left);
};

// The table in use: the system's own unless a test set another.
const FileCalls& Calls();
// The system's own calls.
FileCalls SystemFileCalls();
// For tests: the calls from now on; gives the table that was in use.
FileCalls SetFileCalls(const FileCalls& calls);

}  // namespace mobconv::platform
