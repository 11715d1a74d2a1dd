// POSIX implementation of the folder lock: flock() on the folder opened for
// reading. It goes with the descriptor, so a job that is killed lets go.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "records/platform/folder_lock.h"
#include "records/platform/system_error.h"

namespace mobconv::fs {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kPollsBeforeNotice = 20;  // about a second

FolderLockNotices& Notices() {
    static FolderLockNotices notices;
    return notices;
}

void TellUnavailable(const std::string& folder, int error) {
    if (Notices().unavailable) Notices().unavailable(folder, platform::SystemErrorText(error));
}

bool TryLock(int fd, int& error) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR) break;
    }
    error = errno;
    return false;
}

bool WaitForLock(int fd, int& error) {
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0) return true;
        if (errno != EINTR) break;
    }
    error = errno;
    return false;
}

}  // namespace

void SetFolderLockNotices(FolderLockNotices notices) { Notices() = std::move(notices); }

FolderLock::FolderLock(const std::string& folder) {
    const std::string name = folder.empty() ? "." : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) TellUnavailable(folder, errno);
        return;
    }
    int error = 0;
    bool held = TryLock(fd, error);
    for (int poll = 0; !held && error == EWOULDBLOCK && poll < kPollsBeforeNotice; ++poll) {
        std::this_thread::sleep_for(kPollInterval);
        held = TryLock(fd, error);
    }
    if (!held && error == EWOULDBLOCK) {
        if (Notices().waiting) Notices().waiting(folder);
        held = WaitForLock(fd, error);
    }
    if (!held) {
        // ENOLCK, EOPNOTSUPP, or EBADF where locks are emulated by byte-range
        // locks that want a descriptor open for writing.
        ::close(fd);
        TellUnavailable(folder, error);
        return;
    }
    handle_ = fd;
}

FolderLock::~FolderLock() {
    if (Held()) ::close(static_cast<int>(handle_));
}

}  // namespace mobconv::fs
