// POSIX implementation of the file-system seam.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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
#include "records/temporary_names.h"

namespace mobconv::fs {
namespace {

constexpr std::size_t kWriteBuffer = 1 << 20;
constexpr int kMaxSymlinkHops = 40;
constexpr int kTemporaryNameTries = 100;

std::atomic<CommitHook> commitHook{nullptr};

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

std::string FolderOf(const std::string& path) {
    const std::size_t folder = PosixFolderLength(path);
    return folder == 0 ? "." : path.substr(0, folder);
}

// The kernel's rule for following a link that open() meets (protected
// symlinks): in a sticky folder that everyone may write, only a link of the
// running user or of the folder's owner.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// The file that writing to `path` really changes: symlinks followed to the
// end (a dangling link names the file it would create), as open() would.
std::string ResolveTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        if (!MayFollow(current, st)) ThrowCreate(path, SystemErrorText(EACCES));
        std::error_code ec;
        const auto link = std::filesystem::read_symlink(current, ec);
        if (ec) ThrowCreate(path, SystemErrorText(ec.value()));
        const std::string target = link.string();
        current = (!target.empty() && target[0] == '/')
                      ? target
                      : current.substr(0, PosixFolderLength(current)) + target;
    }
    ThrowCreate(path, SystemErrorText(ELOOP));
}

// The rename would replace a file that the running user may not write;
// opening it for writing, without truncating, asks the system the question
// that "echo x > file" asks (mode, owner, ACL, immutable or append-only).
void RequireWritable(const std::string& path, const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) ThrowCreate(path, SystemErrorText(errno));
    ::close(fd);
}

// Random characters for a temporary name; they need to be unlikely to repeat,
// not unpredictable, and asking the system for random bytes might need a
// descriptor.
std::string RandomCharacters(std::size_t count) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32) ^
        (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // splitmix64
        x += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        out += kTemporaryAlphabet[z % kTemporaryAlphabet.size()];
    }
    return out;
}

// Makes a new temporary file beside `target`; gives its descriptor and path.
int CreateTemporary(const std::string& target, std::string& temp, int& error) {
    const std::size_t folder = PosixFolderLength(target);
    const std::string_view name = std::string_view(target).substr(folder);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        std::string path = target.substr(0, folder) +
                           TemporaryName(name, RandomCharacters(TemporaryRandomLength(name)));
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temp = std::move(path);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    error = errno;
    return -1;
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

FileReplacer::FileReplacer(const std::string& path) : path_(path), target_(ResolveTarget(path)) {
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) ThrowCreate(path_, SystemErrorText(EISDIR));
    // Never rename over a FIFO or a device: refuse them as targets.
    if (exists && !S_ISREG(st.st_mode)) ThrowCreate(path_, texts::kNotRegularFile);
    if (exists) RequireWritable(path_, target_);

    int createError = 0;
    remembered_.Make([&] {
        fd_ = CreateTemporary(target_, temp_, createError);
        return temp_;
    });
    if (fd_ < 0) ThrowCreate(path_, SystemErrorText(createError));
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
    remembered_.Forget();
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
    if (const CommitHook hook = commitHook.load()) hook(target_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        Discard();
        ThrowCreate(path_, SystemErrorText(error));
    }
    temp_.clear();
    remembered_.Forget();
    // Make the rename itself durable; a failure here loses nothing.
    Descriptor dirFd(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    FileReplacer replacer(path);
    replacer.Write(bytes);
    replacer.Commit();
}

void RemoveStaleTemporaries(const std::string& folder, std::string_view name) noexcept {
    const std::string dir = folder.empty() ? "." : folder;
    DIR* const entries = ::opendir(dir.c_str());
    if (entries == nullptr) return;
    const int dirFd = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsTemporaryNameOf(entry->d_name, name)) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode)) ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(entries);
}

void SetCommitHook(CommitHook hook) noexcept { commitHook.store(hook); }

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
