// POSIX implementation of the file-system seam.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>

#include "records/core_texts.h"
#include "records/cp932.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/paths.h"

namespace mobconv::fs {
namespace {

constexpr std::size_t kWriteBuffer = 1 << 20;
constexpr int kMaxSymlinkHops = 40;
constexpr std::size_t kMaxNameBytes = 255;

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void ThrowOpen(const std::string& path, int error) {
    throw EFOpenError(FileOpenMessage(path, SystemErrorText(error)));
}

[[noreturn]] void ThrowCreate(const std::string& path, std::string_view systemText) {
    throw EFCreateError(FileCreateMessage(path, systemText));
}

// The file that writing to `path` really changes: symlinks followed to the
// end (a dangling link names the file it would create).
std::string ResolveSymlinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code ec;
        const auto link = std::filesystem::read_symlink(current, ec);
        if (ec) return current;
        const std::string target = link.string();
        current = (!target.empty() && target[0] == '/')
                      ? target
                      : current.substr(0, PosixFolderLength(current)) + target;
    }
    return current;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) ThrowOpen(path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowOpen(path, errno);
    if (S_ISDIR(st.st_mode)) ThrowOpen(path, EISDIR);
    if (!S_ISREG(st.st_mode)) {
        throw EFOpenError(FileOpenMessage(path, texts::kNotRegularFile));
    }
    // Lists count bytes in 32-bit signed integers; a larger file is refused
    // before any of it is held in memory.
    if (st.st_size > std::numeric_limits<std::int32_t>::max()) ThrowOpen(path, EFBIG);
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t filled = 0;
        for (;;) {
            if (filled == text.size()) {
                // The file may have grown since fstat: look for more.
                char probe;
                const ssize_t n = ::read(fd.get(), &probe, 1);
                if (n == 0) break;
                if (n < 0) {
                    if (errno == EINTR || errno == EAGAIN) continue;
                    ThrowOpen(path, errno);
                }
                text.push_back(probe);
                text.resize(text.size() + std::max<std::size_t>(text.size() / 2, 4096));
                filled += 1;
                continue;
            }
            const ssize_t n = ::read(fd.get(), text.data() + filled, text.size() - filled);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                ThrowOpen(path, errno);
            }
            filled += static_cast<std::size_t>(n);
        }
        text.resize(filled);
    } catch (const std::bad_alloc&) {
        ThrowOpen(path, ENOMEM);
    } catch (const std::length_error&) {
        ThrowOpen(path, ENOMEM);
    }
    return text;
}

FileReplacer::FileReplacer(const std::string& path)
    : path_(path), target_(ResolveSymlinks(path)) {
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) ThrowCreate(path_, SystemErrorText(EISDIR));
    // Never rename over a FIFO or a device: refuse them as targets.
    if (exists && !S_ISREG(st.st_mode)) ThrowCreate(path_, texts::kNotRegularFile);

    const std::size_t folder = PosixFolderLength(target_);
    const std::string name = target_.substr(folder);
    // The temporary file is named after the target, unless that would take
    // the name past the file system's limit.
    const std::string tempName = name.size() + 8 <= kMaxNameBytes ? "." + name : ".mobconv";
    std::string pattern = target_.substr(0, folder) + tempName + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) ThrowCreate(path_, SystemErrorText(errno));
    temp_ = std::move(pattern);
    const mode_t mode = exists ? static_cast<mode_t>(st.st_mode & 07777) : NewFileMode();
    // Keep the owner where we may (root saving another user's file); an
    // ordinary user cannot give files away, and that is no failure.
    [[maybe_unused]] const int chowned = exists ? ::fchown(fd_, st.st_uid, st.st_gid) : 0;
    if (::fchmod(fd_, mode) != 0) {
        const int error = errno;
        Discard();
        ThrowCreate(path_, SystemErrorText(error));
    }
    buffer_.reserve(kWriteBuffer);
}

FileReplacer::~FileReplacer() { Discard(); }

void FileReplacer::Discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

void FileReplacer::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kWriteBuffer) Flush();
    if (bytes.size() >= kWriteBuffer) {
        buffer_.assign(bytes);
        Flush();
        buffer_.reserve(kWriteBuffer);
        return;
    }
    buffer_.append(bytes);
}

void FileReplacer::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Discard();
            throw EWriteError(std::string(texts::kStreamWriteError));
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void FileReplacer::Commit() {
    Flush();
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        Discard();
        throw EWriteError(std::string(texts::kStreamWriteError));
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        Discard();
        ThrowCreate(path_, SystemErrorText(error));
    }
    temp_.clear();
    // Make the rename itself durable; a failure here loses nothing.
    const std::size_t folder = PosixFolderLength(target_);
    const std::string dir = folder == 0 ? "." : target_.substr(0, folder);
    Descriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    FileReplacer replacer(path);
    replacer.Write(bytes);
    replacer.Commit();
}

void RemoveFile(const std::string& path) noexcept { ::unlink(path.c_str()); }

std::string FullPath(const std::string& path) {
    std::error_code ec;
    const auto full = path.empty() ? std::filesystem::current_path(ec)
                                   : std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

std::string SystemErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r may return a static text instead of filling buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return Utf8ToCp932(text);
}

}  // namespace mobconv::fs
