// The POSIX wrappers of the faulty file calls: each asks the faults first and
// fails as the system would, with errno set.
#include <cerrno>

#include "records/platform/file_calls_posix.h"
#include "tests/support/file_call_faults.h"

namespace mobconv::test::calls_detail {
namespace {

// The table in use before the wrappers went in. The wrappers capture nothing and reach the real
// calls through it.
platform::FileCalls saved;

const platform::FileCalls& Real() { return saved; }

// The fault's code in errno, and the call's failure value.
template <typename Result>
Result Fail(long code, Result failure) {
    errno = static_cast<int>(code);
    return failure;
}

std::string Text(const char* path) { return path == nullptr ? std::string() : std::string(path); }

// A name in a folder open as a descriptor, as the path it was opened by.
std::string InFolder(int folder, const char* name) {
    // A folder opened as "/tmp/a" and the name "b.txt" give "/tmp/a/b.txt". For a descriptor that
    // was not recorded, such as AT_FDCWD, the name stands alone.
    std::string path = PathOf(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + Text(name);
}

platform::FileCalls Wrappers() {
    // Starting from a copy leaves every member that is not replaced below pointing at the real
    // call.
    platform::FileCalls calls = saved;
    calls.open = [](const char* path, int flags, mode_t mode) {
        // A code other than 0 means that a fault fired: the real call is skipped, and errno is set
        // just before the return so that nothing in between can change it.
        if (const long code = Before("open", Text(path))) return Fail(code, -1);
        const int fd = Real().open(path, flags, mode);
        // Recorded only on success; later calls on this descriptor carry no path and find it
        // through PathOf.
        if (fd >= 0) Opened(fd, path);
        return fd;
    };
    calls.openat = [](int folder, const char* name, int flags, mode_t mode) {
        // Built once, so that the path the fault is matched against is also the one recorded for
        // the descriptor.
        const std::string path = InFolder(folder, name);
        if (const long code = Before("openat", path)) return Fail(code, -1);
        const int fd = Real().openat(folder, name, flags, mode);
        if (fd >= 0) Opened(fd, path);
        return fd;
    };
    calls.close = [](int fd) {
        // Asked while the path is still recorded, since Closed makes PathOf forget it.
        if (const long code = Before("close", PathOf(fd))) {
            Closed(fd);
            // The descriptor is really closed even when a failure is reported, so an injected
            // fault leaks none. Fail comes afterwards, so errno holds the fault's code whatever
            // the real close left there.
            Real().close(fd);
            return Fail(code, -1);
        }
        // Forgotten before the real close: once the number is free, another thread may open a file
        // under it, and a later erase would drop that new entry.
        Closed(fd);
        return Real().close(fd);
    };
    calls.read = [](int fd, void* into, size_t size) -> ssize_t {
        if (const long code = Before("read", PathOf(fd))) return Fail(code, ssize_t{-1});
        return Real().read(fd, into, size);
    };
    calls.write = [](int fd, const void* from, size_t size) -> ssize_t {
        if (const long code = Before("write", PathOf(fd))) {
            // Returns a count of 0 without touching errno, which lets a test see how the caller
            // handles a write that makes no progress.
            if (code == kWriteNothing) return 0;
            return Fail(code, ssize_t{-1});
        }
        return Real().write(fd, from, size);
    };
    calls.fsync = [](int fd) {
        if (const long code = Before("fsync", PathOf(fd))) return Fail(code, -1);
        return Real().fsync(fd);
    };
    calls.ftruncate = [](int fd, off_t size) {
        if (const long code = Before("ftruncate", PathOf(fd))) return Fail(code, -1);
        return Real().ftruncate(fd, size);
    };
    calls.fstat = [](int fd, struct stat* into) {
        if (const long code = Before("fstat", PathOf(fd))) return Fail(code, -1);
        return Real().fstat(fd, into);
    };
    calls.stat = [](const char* path, struct stat* into) {
        // Calls that take a path are matched by it directly and need no recorded descriptor.
        if (const long code = Before("stat", Text(path))) return Fail(code, -1);
        return Real().stat(path, into);
    };
    calls.fchmod = [](int fd, mode_t mode) {
        if (const long code = Before("fchmod", PathOf(fd))) return Fail(code, -1);
        return Real().fchmod(fd, mode);
    };
    calls.fchown = [](int fd, uid_t owner, gid_t group) {
        if (const long code = Before("fchown", PathOf(fd))) return Fail(code, -1);
        return Real().fchown(fd, owner, group);
    };
    calls.rename = [](const char* from, const char* to) {
        // The target is the path that faults are matched against, while an effect gets both paths,
        // source first.
        if (const long code = Before("rename", Text(to), {Text(from), Text(to)})) {
            return Fail(code, -1);
        }
        return Real().rename(from, to);
    };
    calls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
        // The two names may lie in different folders, so each is resolved against its own
        // descriptor.
        const std::string fromPath = InFolder(fromFolder, from);
        const std::string toPath = InFolder(toFolder, to);
        if (const long code = Before("renameat", toPath, {fromPath, toPath})) {
            return Fail(code, -1);
        }
        return Real().renameat(fromFolder, from, toFolder, to);
    };
    calls.unlinkat = [](int folder, const char* name, int flags) {
        if (const long code = Before("unlinkat", InFolder(folder, name))) return Fail(code, -1);
        return Real().unlinkat(folder, name, flags);
    };
    calls.listxattr = [](const char* path, char* names, size_t size) -> ssize_t {
        // This also covers the call that only asks for the size needed, so `after` must count both
        // calls where a caller makes two.
        if (const long code = Before("listxattr", Text(path))) return Fail(code, ssize_t{-1});
        return Real().listxattr(path, names, size);
    };
    calls.getxattr = [](const char* path, const char* name, void* value, size_t size) -> ssize_t {
        if (const long code = Before("getxattr", Text(path))) return Fail(code, ssize_t{-1});
        return Real().getxattr(path, name, value, size);
    };
    calls.fsetxattr = [](int fd, const char* name, const void* value, size_t size, int flags) {
        if (const long code = Before("fsetxattr", PathOf(fd))) return Fail(code, -1);
        return Real().fsetxattr(fd, name, value, size, flags);
    };
    calls.fcntlLock = [](int fd, int command, struct flock* lock) {
        // Fails whatever the lock command is, so locking and unlocking count alike towards `after`
        // and `times`.
        if (const long code = Before("fcntlLock", PathOf(fd))) return Fail(code, -1);
        return Real().fcntlLock(fd, command, lock);
    };
    calls.lseek = [](int fd, off_t offset, int whence) -> off_t {
        if (const long code = Before("lseek", PathOf(fd))) return Fail(code, off_t{-1});
        return Real().lseek(fd, offset, whence);
    };
    // Counted, not slept, as on Windows.
    calls.nanosleep = [](const struct timespec* wait, struct timespec*) {
        // The code is ignored, so a fault on this call cannot make the wait fail, though the
        // observer still runs and the call is counted.
        Before("nanosleep", {});
        // In whole milliseconds: 1 second and 500000000 nanoseconds add 1500, and a remainder
        // below one millisecond is dropped.
        AddWait(static_cast<unsigned long>(wait->tv_sec * 1000 + wait->tv_nsec / 1000000));
        return 0;
    };
    calls.unlink = [](const char* path) {
        if (const long code = Before("unlink", Text(path))) return Fail(code, -1);
        return Real().unlink(path);
    };
    return calls;
}

}  // namespace

void InstallWrappers() {
    // Must come before Wrappers(), which copies `saved` and whose functions call through it.
    saved = platform::Calls();
    platform::SetFileCalls(Wrappers());
}

// `saved` keeps its value, so a call still inside a wrapper on another thread can finish through
// Real().
void RestoreCalls() { platform::SetFileCalls(saved); }

}  // namespace mobconv::test::calls_detail
