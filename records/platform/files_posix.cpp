// POSIX implementation of the file seam.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "records/platform/file_calls_posix.h"
#include "records/platform/files.h"
#include "records/platform/in_place_save.h"
#include "records/platform/system_error.h"
#include "records/text/path_text.h"
#include "records/text/paths.h"
#include "records/text/temporary_names.h"

namespace mobconv::platform {
namespace {

constexpr int kMaxSymlinkHops = 40;
constexpr int kTemporaryNameTries = 100;
// While a long file is written, the kernel is asked every so often to start
// writing what it holds, so that the final fsync has little left to wait for.
constexpr std::uint64_t kWritebackEvery = 8 << 20;

[[noreturn]] void ThrowLast() { throw SystemError::Last(); }

// Closes a descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) Calls().close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const std::size_t folder = text::PosixFolderLength(path);
    return folder == 0 ? "." : path.substr(0, folder);
}

// The kernel's rule for following a link that open() meets (protected
// symlinks): in a sticky folder that everyone may write, only a link of the
// running user or of the folder's owner.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
    struct stat folder {};
    if (Calls().stat(FolderOf(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// Where a link points, as its bytes are.
std::string LinkText(const std::string& link, std::size_t size) {
    std::string text(size + 1, '\0');
    for (;;) {
        const ssize_t n = Calls().readlink(link.c_str(), text.data(), text.size());
        if (n < 0) ThrowLast();
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The file that writing to `path` really changes: symlinks followed to the
// end (a dangling link names the file it would create), as open() would.
std::string ResolveTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
        struct stat st {};
        if (Calls().lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        if (!MayFollow(current, st)) throw SystemError::AccessDenied();
        const std::string target = LinkText(current, static_cast<std::size_t>(st.st_size));
        current = (!target.empty() && target[0] == '/')
                      ? target
                      : current.substr(0, text::PosixFolderLength(current)) + target;
    }
    throw SystemError::OfCode(ELOOP);
}

// The rename would replace a file that the running user may not write;
// opening it for writing, without truncating, asks the system the question
// that "echo x > file" asks (mode, owner, ACL, immutable or append-only).
void RequireWritable(const std::string& target) {
    const int fd = Calls().open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) ThrowLast();
    Calls().close(fd);
}

// Makes a new temporary file beside `target`, in the folder open as
// `folder`; gives its descriptor and path.
int CreateTemporary(int folder, const std::string& target, std::string& temp) {
    const std::size_t folderLength = text::PosixFolderLength(target);
    const std::string_view name = std::string_view(target).substr(folderLength);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string tempName = text::TemporaryName(
            name, text::TemporaryRandom(text::TemporaryRandomLength(name),
                                        static_cast<std::uint64_t>(::getpid())));
        const int fd =
            Calls().openat(folder, tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temp = target.substr(0, folderLength) + tempName;
            return fd;
        }
        if (errno != EEXIST) break;
    }
    return -1;
}

// The last part of a path: a name in the folder before it.
const char* NameIn(const std::string& path) { return path.c_str() + text::PosixFolderLength(path); }

// Reads a list or a value whose size the call gives when asked with none;
// asked again while it grows in between. -1 with errno on failure.
template <typename Call>
ssize_t ReadSized(std::string& into, Call call) {
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size <= 0) return size;
        into.resize(static_cast<std::size_t>(size));
        const ssize_t got = call(into.data(), into.size());
        if (got >= 0) {
            into.resize(static_cast<std::size_t>(got));
            return got;
        }
        if (errno != ERANGE) return -1;
    }
}

// The attributes that say who may do what with the file and that its users
// set themselves: its access ACL, and the user.* namespace. The others are
// the system's (security.*: its labels are made for the new file by policy)
// or need privileges that a save does not ask for (trusted.*).
bool KeptAttribute(std::string_view name) {
    return name == "system.posix_acl_access" || name.starts_with("user.");
}

// Gives the new file the kept attributes of the one it replaces. A file
// system without them is no failure; any other failure is, since a save that
// dropped an ACL could lock out a user who may write the file now.
void CopyAttributes(const std::string& from, int to) {
    std::string names;
    if (ReadSized(names, [&](char* into, std::size_t size) {
            return Calls().listxattr(from.c_str(), into, size);
        }) < 0) {
        if (errno == ENOTSUP) return;
        ThrowLast();
    }
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (!KeptAttribute(name)) continue;
        if (ReadSized(value, [&](char* into, std::size_t size) {
                return Calls().getxattr(from.c_str(), name.c_str(), into, size);
            }) < 0) {
            if (errno == ENODATA) continue;  // removed meanwhile
            ThrowLast();
        }
        if (Calls().fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) ThrowLast();
    }
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

// Nothing on POSIX waits for another program, as it has no mandatory locks.
ReadingFile::ReadingFile(const std::string& path, WaitEvents& events) : events_(&events) {
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open.
    Descriptor fd(Calls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0));
    if (fd.get() < 0) ThrowLast();
    struct stat st {};
    if (Calls().fstat(fd.get(), &st) != 0) ThrowLast();
    if (S_ISDIR(st.st_mode)) throw SystemError::OfCode(EISDIR);
    if (!S_ISREG(st.st_mode)) throw SystemError::NotRegularFile();
    handle_ = fd.release();
}

ReadingFile::~ReadingFile() { Calls().close(Fd(handle_)); }

FileStamp ReadingFile::Stamp() const {
    struct stat st {};
    if (Calls().fstat(Fd(handle_), &st) != 0) ThrowLast();
    return FileStamp{
        static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// A regular file that has nothing to give now (EAGAIN: some files of /proc
// and of other kernel file systems, opened with O_NONBLOCK as every input is)
// is a failure: waiting for it could be for ever, retrying it a busy loop.
std::size_t ReadingFile::Read(char* into, std::size_t size) {
    return in_place::Read(handle_, into, size);
}

ReplacingFile::ReplacingFile(const std::string& path, WaitEvents& events)
    : target_(ResolveTarget(path)), events_(&events), handle_(-1) {
    struct stat st {};
    const bool exists = Calls().stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw SystemError::OfCode(EISDIR);
    // Never rename over a FIFO or a device: refuse them as targets.
    if (exists && !S_ISREG(st.st_mode)) throw SystemError::NotRegularFile();
    if (exists) RequireWritable(target_);

    // The temporary file is made, renamed and removed in the folder opened
    // here, by its name there: a folder renamed meanwhile takes the file
    // along, and whatever becomes of the save, it never stays behind there.
    Descriptor folder(Calls().open(FolderOf(target_).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (folder.get() < 0) ThrowLast();
    folder_ = folder.get();
    int fd = -1;
    int createError = 0;
    remembered_.Make([&] {
        fd = CreateTemporary(Fd(folder_), target_, temp_);
        createError = errno;
        return temp_;
    });
    if (fd < 0) {
        // A folder that lets the user write the file but make none beside
        // it: the file is written in place, as a plain overwrite would.
        if (!exists || (createError != EACCES && createError != EPERM)) {
            throw SystemError::OfCode(createError);
        }
        inPlace_ = std::make_unique<InPlaceSave>(target_, events);
        folder.release();
        return;
    }
    handle_ = fd;
    const mode_t mode = exists ? static_cast<mode_t>(st.st_mode & 07777) : NewFileMode();
    // Keep the owner where we may (root saving another user's file); an
    // ordinary user cannot give files away, and that is no failure.
    [[maybe_unused]] const int chowned = exists ? Calls().fchown(fd, st.st_uid, st.st_gid) : 0;
    try {
        if (Calls().fchmod(fd, mode) != 0) ThrowLast();
        if (exists) CopyAttributes(target_, fd);
    } catch (const SystemError&) {
        Discard();
        throw;
    }
    folder.release();
}

ReplacingFile::~ReplacingFile() {
    Discard();
    if (folder_ >= 0) Calls().close(Fd(folder_));
}

void ReplacingFile::Discard() noexcept {
    inPlace_.reset();
    if (handle_ >= 0) {
        Calls().close(Fd(handle_));
        handle_ = -1;
    }
    if (!temp_.empty()) {
        Calls().unlinkat(Fd(folder_), NameIn(temp_), 0);
        temp_.clear();
    }
    remembered_.Forget();
}

void ReplacingFile::Write(std::string_view bytes) {
    if (inPlace_) {
        inPlace_->Write(bytes);
        return;
    }
    in_place::WriteAll(handle_, bytes);
    const std::uint64_t before = written_;
    written_ += bytes.size();
    if (written_ / kWritebackEvery != before / kWritebackEvery) {
        // Only a hint: whatever it does not start, the final fsync writes.
        const std::uint64_t start = before / kWritebackEvery * kWritebackEvery;
        Calls().syncFileRange(Fd(handle_), static_cast<off_t>(start),
                              static_cast<off_t>(written_ - start), SYNC_FILE_RANGE_WRITE);
    }
}

void ReplacingFile::Finish() {
    if (inPlace_) {
        inPlace_->Finish();
        inPlace_.reset();
        return;
    }
    const bool synced = Calls().fsync(Fd(handle_)) == 0;
    const SystemError error = SystemError::Last();
    const bool closed = Calls().close(Fd(handle_)) == 0;
    handle_ = -1;
    if (!synced) throw error;
    if (!closed) ThrowLast();
}

// rename() replaces the name in one step: the old file or the new one, and a
// failure leaves the temporary file for Discard(). The ending signals wait
// for it (RenameGuard), though the handler would find nothing to lose.
void ReplacingFile::Rename() {
    if (temp_.empty()) return;  // written in place
    {
        const RenameGuard guard(remembered_);
        if (Calls().renameat(Fd(folder_), NameIn(temp_), Fd(folder_), NameIn(target_)) != 0) {
            ThrowLast();
        }
        temp_.clear();
    }
    // Make the rename itself durable; a failure here loses nothing.
    Descriptor dirFd(Calls().openat(Fd(folder_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (dirFd.get() >= 0) Calls().fsync(dirFd.get());
}

namespace {

// The jobs' lock on an output that is overwritten in place: a write lock of
// one byte far past any end, so that it keeps out no one who reads the file.
constexpr off_t kLockedByte = off_t{1} << 62;

#ifdef F_OFD_SETLK
// Locks of the open file description: two in one process exclude each other
// as two processes' do, and closing another descriptor of the file keeps it.
constexpr int kSetLock = F_OFD_SETLK;
constexpr int kGetLock = F_OFD_GETLK;
#else
constexpr int kSetLock = F_SETLK;
constexpr int kGetLock = F_GETLK;
#endif

struct flock LockedByte() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockedByte;
    lock.l_len = 1;
    return lock;
}

void SleepMs(long ms) {
    const struct timespec wait { 0, ms * 1000000 };
    Calls().nanosleep(&wait, nullptr);
}

// What holds the byte: F_WRLCK for another job, F_RDLCK for a reader,
// F_UNLCK when it was let go just now; -1 when the system does not say.
int HolderOf(int fd) {
    struct flock lock = LockedByte();
    return Calls().fcntlLock(fd, kGetLock, &lock) == 0 ? lock.l_type : -1;
}

// Another job's lock is waited for; a reader's lock, or a file system
// without locks, is gone on without.
void LockOrWait(int fd, const std::string& target, WaitEvents& events) {
    for (int poll = 0;; ++poll) {
        struct flock lock = LockedByte();
        if (Calls().fcntlLock(fd, kSetLock, &lock) == 0) return;
        if (errno != EAGAIN && errno != EACCES) return;
        const int holder = HolderOf(fd);
        if (holder != F_WRLCK && holder != F_UNLCK) return;
        if (poll == kLockPolls) throw SystemError::OfCode(EAGAIN);
        if (poll == kLockPollsBeforeNotice) events.WaitingForFile(target);
        SleepMs(kLockPollMs);
    }
}

// $TMPDIR where it names a folder by its full path, as the system's tools
// take it; else /tmp.
std::string TemporaryFolder() {
    const char* const tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

namespace in_place {

std::intptr_t OpenLocked(const std::string& target, WaitEvents& events) {
    Descriptor fd(Calls().open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC, 0));
    if (fd.get() < 0) ThrowLast();
    LockOrWait(fd.get(), target, events);
    return fd.release();
}

std::intptr_t CreateScratch(bool kept, std::string_view output, std::string& path) {
    const std::string folder = TemporaryFolder();
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string candidate =
            folder + ScratchName(kept,
                                 text::TemporaryRandom(kScratchRandomLength,
                                                       static_cast<std::uint64_t>(::getpid())),
                                 output);
        const int fd = Calls().open(candidate.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The new bytes are needed only while the descriptor is open.
            if (!kept) Calls().unlink(candidate.c_str());
            path = kept ? candidate : std::string();
            return fd;
        }
        if (errno != EEXIST) break;
    }
    ThrowLast();
}

std::size_t Read(std::intptr_t file, char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = Calls().read(Fd(file), into, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowLast();
    }
}

void WriteAll(std::intptr_t file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = Calls().write(Fd(file), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowLast();
        if (n == 0) throw SystemError::OfCode(EIO);
        done += static_cast<std::size_t>(n);
    }
}

void Rewind(std::intptr_t file) {
    if (Calls().lseek(Fd(file), 0, SEEK_SET) != 0) ThrowLast();
}

void CutAndFlush(std::intptr_t file, std::uint64_t size) {
    if (Calls().ftruncate(Fd(file), static_cast<off_t>(size)) != 0) ThrowLast();
    Flush(file);
}

void Flush(std::intptr_t file) {
    if (Calls().fsync(Fd(file)) != 0) ThrowLast();
}

void Close(std::intptr_t file) noexcept {
    if (file != kNoFile) Calls().close(Fd(file));
}

void Remove(const std::string& path) noexcept { Calls().unlink(path.c_str()); }

}  // namespace in_place

void RemoveStaleTemporaries(const std::string& folder, std::string_view name) noexcept {
    const std::string dir = folder.empty() ? "." : folder;
    DIR* const entries = Calls().opendir(dir.c_str());
    if (entries == nullptr) return;
    const int dirFd = ::dirfd(entries);
    while (const dirent* entry = Calls().readdir(entries)) {
        if (!text::IsTemporaryNameOf(entry->d_name, name)) continue;
        struct stat st {};
        if (Calls().fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode)) Calls().unlinkat(dirFd, entry->d_name, 0);
    }
    Calls().closedir(entries);
}

void RemoveFile(const std::string& path) noexcept { Calls().unlink(path.c_str()); }

bool NothingAt(const std::string& path) noexcept {
    struct stat status {};
    return ::stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

std::string FullPath(const std::string& path) {
    std::error_code ec;
    const auto full = path.empty() ? std::filesystem::current_path(ec)
                                   : std::filesystem::absolute(text::PathOf(path), ec);
    return ec ? path : text::TextOf(full);
}

}  // namespace mobconv::platform
