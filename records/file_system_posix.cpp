// POSIX implementation of the file-system seam.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "records/line_split.h"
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

// Opens a regular file for reading; anything else is an open failure.
int OpenRegularFile(const std::string& path, struct stat& st) {
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) ThrowOpen(path, errno);
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowOpen(path, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) ThrowOpen(path, EISDIR);
        throw EFOpenError(FileOpenMessage(path, texts::kNotRegularFile));
    }
    return fd;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    Descriptor fd(OpenRegularFile(path, st));
    return FileStamp{
        static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

InputFile::InputFile(const std::string& path) : path_(path) {
    struct stat st {};
    fd_ = OpenRegularFile(path, st);
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR && errno != EAGAIN) ThrowOpen(path_, errno);
    }
}

FileText ReadText(const std::string& path) {
    struct stat st {};
    Descriptor fd(OpenRegularFile(path, st));
    // Read in pieces into one buffer of the file's size (and a byte more, to
    // notice a file that grows meanwhile), looking for a NUL after each piece.
    constexpr std::size_t kPiece = 1 << 20;
    FileText text;
    try {
        std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1;
        text.bytes = memory::Block(capacity);
        for (;;) {
            if (text.size == capacity) {
                memory::Block larger(capacity * 2);
                std::memcpy(larger.data(), text.bytes.data(), text.size);
                text.bytes = std::move(larger);
                capacity *= 2;
            }
            const std::size_t want = std::min(kPiece, capacity - text.size);
            const ssize_t n = ::read(fd.get(), text.bytes.data() + text.size, want);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                ThrowOpen(path, errno);
            }
            const auto got = static_cast<std::size_t>(n);
            const std::size_t length = TextLength({text.bytes.data() + text.size, got});
            text.size += length;
            if (length < got) break;
        }
    } catch (const std::bad_alloc&) {
        ThrowOpen(path, ENOMEM);
    }
    return text;
}

FileReplacer::FileReplacer(const std::string& path) : path_(path), target_(ResolveSymlinks(path)) {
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
    const auto full =
        path.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

std::string SystemErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r may return a static text instead of filling buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return Utf8ToCp932(text);
}

}  // namespace mobconv::fs
