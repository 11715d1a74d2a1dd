// Win32 implementation of the file-system seam. Paths arrive as UTF-8 and go
// to the system as UTF-16, never through the ANSI code page. The header keeps
// C runtime descriptors: _open_osfhandle wraps each handle in one, and
// closing the descriptor closes the handle.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <utility>

#include "records/core_texts.h"
#include "records/cp932.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/paths.h"
#include "records/wide_text_win32.h"

namespace mobconv::fs {
namespace {

// Size of the save buffer, 1,048,576 bytes: Write gathers small pieces up to this size, and a
// piece this large or larger goes out at once.
constexpr std::size_t kWriteBuffer = 1 << 20;
// Upper limit for one ReadFile or WriteFile call, whose count is a 32-bit DWORD. Taking the
// minimum with it before the cast keeps a large size_t from being cut off: 5 GiB cast directly
// would become 1 GiB.
constexpr DWORD kPiece = 1 << 20;
constexpr int kTempNameAttempts = 100;

[[noreturn]] void ThrowOpen(const std::string& path, DWORD error) {
    throw EFOpenError(FileOpenMessage(path, SystemErrorText(static_cast<int>(error))));
}

[[noreturn]] void ThrowCreate(const std::string& path, std::string_view systemText) {
    throw EFCreateError(FileCreateMessage(path, systemText));
}

// The handle is only borrowed: the descriptor still owns it, so it must not be passed to
// CloseHandle.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// Closes a handle on every way out.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    // Gives up ownership: the member becomes INVALID_HANDLE_VALUE, so the destructor closes
    // nothing and the caller must close the handle.
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

  private:
    HANDLE handle_;
};

// Opens a file on disk for reading, letting others read it but not write it;
// a folder, a device (NUL, CON) or a pipe is an open failure.
HANDLE OpenDiskFile(const std::string& path) {
    // Sharing only reads makes the open fail while another program has the file open for writing,
    // and keeps new writers out until the handle is closed. A folder fails here too, as
    // CreateFileW opens one only with FILE_FLAG_BACKUP_SEMANTICS.
    Handle file(::CreateFileW(win32::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) ThrowOpen(path, ::GetLastError());
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        throw EFOpenError(FileOpenMessage(path, texts::kNotRegularFile));
    }
    return file.release();
}

// Takes ownership of the handle in every case: on success closing the descriptor closes it, on
// failure it is closed here before the throw. Callers must not close it themselves.
int DescriptorOf(HANDLE handle, int flags) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        throw std::bad_alloc();
    }
    return fd;
}

std::int64_t Nanoseconds(const LARGE_INTEGER& ticks) { return ticks.QuadPart * 100; }

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // Both bounds are inclusive and sizeof counts the closing NUL: 37 - 2 = 35 is the index of the
    // last of the 36 characters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i) suffix += kLetters[pick(random)];
    return suffix;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
    Handle file(OpenDiskFile(path));
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    // Two queries are needed because the change time is found only in FILE_BASIC_INFO; volume,
    // file index and size come from the first.
    if (!::GetFileInformationByHandle(file.get(), &info) ||
        !::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &times, sizeof times)) {
        ThrowOpen(path, ::GetLastError());
    }
    // File index and size arrive as 32-bit halves. The high half is widened before the shift, so
    // high 1 and low 0 give 4294967296.
    return FileStamp{info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                     (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     Nanoseconds(times.LastWriteTime), Nanoseconds(times.ChangeTime)};
}

InputFile::InputFile(const std::string& path) : path_(path) {
    fd_ = DescriptorOf(OpenDiskFile(path), _O_RDONLY);
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::_close(fd_);
}

// One call gives at most kPiece bytes even when more are asked for, so a caller that wants more
// has to loop until 0 comes back. Asking for 0 bytes also gives 0, which looks the same as the end
// of the file.
std::size_t InputFile::Read(char* into, std::size_t size) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, kPiece));
    if (!::ReadFile(HandleOf(fd_), into, want, &n, nullptr)) ThrowOpen(path_, ::GetLastError());
    return n;
}

FileText ReadText(const std::string& path) {
    Handle file(OpenDiskFile(path));
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) ThrowOpen(path, ::GetLastError());
    // Read in pieces into one buffer of the file's size (and a byte more, to
    // notice a file that grows meanwhile), looking for a NUL after each piece.
    FileText text;
    try {
        std::size_t capacity = static_cast<std::size_t>(size.QuadPart) + 1;
        text.bytes = memory::Block(capacity);
        for (;;) {
            // Grow before reading: with a full buffer the next read would ask for 0 bytes and its
            // answer would pass for the end of the file. A 10-byte file gets capacity 11, so the
            // second read asks for 1 byte, gets 0 and ends the loop without growing.
            if (text.size == capacity) {
                memory::Block larger(capacity * 2);
                std::memcpy(larger.data(), text.bytes.data(), text.size);
                text.bytes = std::move(larger);
                capacity *= 2;
            }
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(kPiece, capacity - text.size));
            DWORD n = 0;
            if (!::ReadFile(file.get(), text.bytes.data() + text.size, want, &n, nullptr)) {
                ThrowOpen(path, ::GetLastError());
            }
            if (n == 0) break;
            const char* const piece = text.bytes.data() + text.size;
            // Only the bytes just read are searched, since earlier pieces held no NUL. The size
            // then stops short of the NUL: "ab\0cd" gives 2.
            const void* nul = std::memchr(piece, '\0', n);
            if (nul != nullptr) {
                text.size += static_cast<std::size_t>(static_cast<const char*>(nul) - piece);
                break;
            }
            text.size += n;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as a failure to open this file. The EFOpenError thrown
        // inside the loop is not a bad_alloc and passes through unchanged.
        ThrowOpen(path, ERROR_NOT_ENOUGH_MEMORY);
    }
    return text;
}

// ReplaceFileW wants full paths (wine insists), so the target is one.
FileReplacer::FileReplacer(const std::string& path) : path_(path), target_(FullPath(path)) {
    const std::wstring target = win32::Widen(target_);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A folder, and a read-only file, which the replace would fail on only
    // after the whole text was written.
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        ThrowCreate(path_, SystemErrorText(ERROR_ACCESS_DENIED));
    }
    if (exists) {
        // Asking for the right to delete it, as the replace will, finds a
        // file that another program holds unshared before anything is written.
        Handle probe(::CreateFileW(target.c_str(), DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
        // Only a sharing violation refuses the save here. Any other failure of the probe is let
        // through and left for the replace in Commit to meet.
        if (probe.get() == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION) {
            ThrowCreate(path_, SystemErrorText(ERROR_SHARING_VIOLATION));
        }
        // Never replace a device or a pipe that answers to a file's name.
        if (probe.get() != INVALID_HANDLE_VALUE && ::GetFileType(probe.get()) != FILE_TYPE_DISK) {
            ThrowCreate(path_, texts::kNotRegularFile);
        }
    }

    // The temporary file must lie in the target's own folder, so that the final step is a rename
    // within one volume. For a.txt the name is ".a.txt." and six random characters, such as
    // .a.txt.k3x9q0.
    const std::size_t folder = FolderLength(target_);
    const std::string stem = target_.substr(0, folder) + "." + target_.substr(folder) + ".";
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        std::string temp = stem + RandomSuffix();
        // CREATE_NEW fails on a name already taken, so an existing file is never overwritten.
        // Share mode 0 keeps others from opening the file while it is being written.
        const HANDLE handle = ::CreateFileW(win32::Widen(temp).c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temp_ = std::move(temp);
            fd_ = DescriptorOf(handle, _O_WRONLY);
            break;
        }
        const DWORD error = ::GetLastError();
        // Only a taken name is worth another try; any other error, such as a missing folder, would
        // come back for each name.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            ThrowCreate(path_, SystemErrorText(static_cast<int>(error)));
        }
    }
    // Reached without a descriptor only when all 100 names were taken.
    if (fd_ < 0) ThrowCreate(path_, SystemErrorText(ERROR_FILE_EXISTS));
    buffer_.reserve(kWriteBuffer);
}

FileReplacer::~FileReplacer() { Discard(); }

// Can be called repeatedly: each part is reset once released, so the destructor finds nothing to
// do after a failure or a finished Commit. The file is closed first, because its handle does not
// share deletion.
void FileReplacer::Discard() noexcept {
    if (fd_ >= 0) {
        ::_close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::DeleteFileW(win32::Widen(temp_).c_str());
        temp_.clear();
    }
}

void FileReplacer::Write(std::string_view bytes) {
    // Earlier bytes go out first, which keeps the order. With 1,000,000 bytes held, a piece of
    // 100,000 would pass the limit of 1,048,576, so the buffer is written and the piece then
    // starts an empty one.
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
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kPiece, buffer_.size() - done));
        DWORD n = 0;
        // WriteFile may take fewer bytes than asked, so the loop goes on from where it stopped. A
        // success with 0 bytes counts as a failure, as the loop would otherwise never end.
        if (!::WriteFile(HandleOf(fd_), buffer_.data() + done, want, &n, nullptr) || n == 0) {
            Discard();
            throw EWriteError(std::string(texts::kStreamWriteError));
        }
        done += n;
    }
    buffer_.clear();
}

// The order matters: bytes are flushed to disk before the name changes hands, and the temporary
// file is closed before the replace, which could not open it while it is held unshared.
void FileReplacer::Commit() {
    Flush();
    const bool flushed = ::FlushFileBuffers(HandleOf(fd_)) != 0;
    const bool closed = ::_close(fd_) == 0;
    // Set whatever _close returned, so that Discard does not close the same descriptor number
    // again.
    fd_ = -1;
    if (!flushed || !closed) {
        Discard();
        throw EWriteError(std::string(texts::kStreamWriteError));
    }
    const std::wstring target = win32::Widen(target_);
    const std::wstring temp = win32::Widen(temp_);
    // ReplaceFileW keeps the old file's attributes and access rights (wine's
    // loses the attributes, so they are set again); a target that is not
    // there (any more) is a plain move.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    bool replaced = ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    DWORD error = replaced ? ERROR_SUCCESS : ::GetLastError();
    // Only a missing target leads to the plain move; other errors are reported as they are. The
    // error is read again after the move, so the message tells of the last call made.
    if (!replaced && error == ERROR_FILE_NOT_FOUND) {
        replaced = ::MoveFileExW(temp.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        error = replaced ? ERROR_SUCCESS : ::GetLastError();
    }
    if (!replaced) {
        Discard();
        ThrowCreate(path_, SystemErrorText(static_cast<int>(error)));
    }
    // The temporary file now bears the target's name; clearing temp_ keeps the destructor from
    // trying to delete the old name.
    temp_.clear();
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ::GetFileAttributesW(target.c_str()) != attributes) {
        ::SetFileAttributesW(target.c_str(), attributes);
    }
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    FileReplacer replacer(path);
    replacer.Write(bytes);
    replacer.Commit();
}

void RemoveFile(const std::string& path) noexcept {
    // Widen builds a string and may throw, which would end the process in a noexcept function.
    try {
        ::DeleteFileW(win32::Widen(path).c_str());
    } catch (...) {
    }
}

std::string FullPath(const std::string& path) {
    // An empty path stands for the current folder.
    const std::wstring wide = win32::Widen(path.empty() ? std::string(".") : path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) return path;
        // On success the count leaves out the closing NUL; when the buffer is too small it is the
        // size needed, NUL included. A result of 300 characters first gives 301 for the 260 of
        // MAX_PATH, then 300 on the second round, which is less than 301 and ends the loop.
        if (n < full.size()) {
            full.resize(n);
            return win32::Narrow(full);
        }
        full.resize(n);
    }
}

std::string SystemErrorText(int error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the buffer
    // argument, hence the cast of &text and the LocalFree. IGNORE_INSERTS leaves marks like %1 in
    // place, as no arguments are given for them.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code without a system text still gives a usable message, such as "Error 12345".
    if (n == 0 || text == nullptr) return "Error " + std::to_string(error);
    const std::string utf8 = win32::Narrow(std::wstring_view(text, n));
    ::LocalFree(text);
    return Utf8ToCp932(utf8);
}

}  // namespace mobconv::fs
