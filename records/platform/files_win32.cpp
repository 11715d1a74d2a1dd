// Windows implementation of the file seam. Paths arrive as UTF-8 and go to
// the system as UTF-16, never through the ANSI code page.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "records/paths.h"
#include "records/platform/files.h"
#include "records/platform/system_error.h"
#include "records/platform/wide_text_win32.h"
#include "records/temporary_names.h"

namespace mobconv::platform {
namespace {

constexpr DWORD kPiece = 1 << 20;
constexpr int kTemporaryNameTries = 100;

[[noreturn]] void ThrowLast() { throw SystemError::Last(); }

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t ValueOf(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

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
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

  private:
    HANDLE handle_;
};

std::int64_t Nanoseconds(const LARGE_INTEGER& ticks) { return ticks.QuadPart * 100; }

// A target that the replace would fail on only after the whole text was
// written, or that it must not replace: a folder, a read-only file (as
// "echo x > file" would be refused), a file that another program holds
// without sharing it for deletion, and a device or a pipe.
void RequireReplaceable(const std::wstring& target) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw SystemError::AccessDenied();
    }
    // Asking for the right to delete it, as the replace will, finds a file
    // that another program holds unshared before anything is written.
    Handle probe(::CreateFileW(target.c_str(), DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr));
    if (probe.get() == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_SHARING_VIOLATION) ThrowLast();
        return;
    }
    if (::GetFileType(probe.get()) != FILE_TYPE_DISK) throw SystemError::NotRegularFile();
}

// Makes a new temporary file beside `target`. Shared for deletion, so that
// the console handler can remove it while it is still open.
HANDLE CreateTemporary(const std::string& target, std::string& temp) {
    const std::size_t folder = Utf8WindowsFolderLength(target);
    const std::string_view name = std::string_view(target).substr(folder);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        std::string path = target.substr(0, folder) +
                           TemporaryName(name, TemporaryRandom(TemporaryRandomLength(name),
                                                               ::GetCurrentProcessId()));
        const HANDLE handle =
            ::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temp = std::move(path);
            return handle;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// Others may read the file meanwhile, not write it; a folder is the system's
// failure (the open is refused), a device (NUL, CON) or a pipe no file.
ReadingFile::ReadingFile(const std::string& path) {
    Handle file(::CreateFileW(win32::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) ThrowLast();
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) throw SystemError::NotRegularFile();
    handle_ = ValueOf(file.release());
}

ReadingFile::~ReadingFile() { ::CloseHandle(HandleOf(handle_)); }

FileStamp ReadingFile::Stamp() const {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!::GetFileInformationByHandle(HandleOf(handle_), &info) ||
        !::GetFileInformationByHandleEx(HandleOf(handle_), FileBasicInfo, &times, sizeof times)) {
        ThrowLast();
    }
    return FileStamp{info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                     (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     Nanoseconds(times.LastWriteTime), Nanoseconds(times.ChangeTime)};
}

std::size_t ReadingFile::Read(char* into, std::size_t size) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, kPiece));
    if (!::ReadFile(HandleOf(handle_), into, want, &n, nullptr)) ThrowLast();
    return n;
}

// ReplaceFileW wants full paths (wine insists), so the target is one.
ReplacingFile::ReplacingFile(const std::string& path)
    : target_(FullPath(path)), handle_(ValueOf(INVALID_HANDLE_VALUE)) {
    RequireReplaceable(win32::Widen(target_));
    HANDLE handle = INVALID_HANDLE_VALUE;
    remembered_.Make([&] {
        handle = CreateTemporary(target_, temp_);
        return temp_;
    });
    if (handle == INVALID_HANDLE_VALUE) ThrowLast();
    handle_ = ValueOf(handle);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() noexcept {
    if (HandleOf(handle_) != INVALID_HANDLE_VALUE) {
        ::CloseHandle(HandleOf(handle_));
        handle_ = ValueOf(INVALID_HANDLE_VALUE);
    }
    if (!temp_.empty()) {
        try {
            ::DeleteFileW(win32::Widen(temp_).c_str());
        } catch (...) {
        }
        temp_.clear();
    }
    remembered_.Forget();
}

void ReplacingFile::Write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kPiece, bytes.size() - done));
        DWORD n = 0;
        if (!::WriteFile(HandleOf(handle_), bytes.data() + done, want, &n, nullptr)) ThrowLast();
        if (n == 0) throw SystemError::OfCode(ERROR_WRITE_FAULT);
        done += n;
    }
    written_ += bytes.size();
}

void ReplacingFile::Finish() {
    const bool flushed = ::FlushFileBuffers(HandleOf(handle_)) != 0;
    const SystemError error = SystemError::Last();
    const bool closed = ::CloseHandle(HandleOf(handle_)) != 0;
    handle_ = ValueOf(INVALID_HANDLE_VALUE);
    if (!flushed) throw error;
    if (!closed) ThrowLast();
}

void ReplacingFile::Rename() {
    const std::wstring target = win32::Widen(target_);
    const std::wstring temp = win32::Widen(temp_);
    // ReplaceFileW keeps the old file's attributes and access rights (wine's
    // loses the attributes, so they are set again); a target that is not
    // there (any more) is a plain move.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    bool replaced = ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    if (!replaced && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
        replaced = ::MoveFileExW(temp.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!replaced) ThrowLast();
    temp_.clear();
    remembered_.Forget();
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ::GetFileAttributesW(target.c_str()) != attributes) {
        ::SetFileAttributesW(target.c_str(), attributes);
    }
}

void RemoveStaleTemporaries(const std::string& folder, std::string_view name) noexcept {
    try {
        const std::string dir = folder.empty() ? std::string(".\\") : folder;
        WIN32_FIND_DATAW entry{};
        const HANDLE entries = ::FindFirstFileW(win32::Widen(dir + "*").c_str(), &entry);
        if (entries == INVALID_HANDLE_VALUE) return;
        do {
            // Regular files only: never a folder, nor a link or junction.
            if ((entry.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
                continue;
            }
            const std::string found = win32::Narrow(entry.cFileName);
            if (IsTemporaryNameOf(found, name)) ::DeleteFileW(win32::Widen(dir + found).c_str());
        } while (::FindNextFileW(entries, &entry));
        ::FindClose(entries);
    } catch (...) {
        // Out of memory for a name: what is left, the next job removes.
    }
}

void RemoveFile(const std::string& path) noexcept {
    try {
        ::DeleteFileW(win32::Widen(path).c_str());
    } catch (...) {
    }
}

bool NothingAt(const std::string& path) noexcept {
    try {
        if (::GetFileAttributesW(win32::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES)
            return false;
    } catch (...) {
        return false;  // no memory for the wide path
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string FullPath(const std::string& path) {
    const std::wstring wide = win32::Widen(path.empty() ? std::string(".") : path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) return path;
        if (n < full.size()) {
            full.resize(n);
            return win32::Narrow(full);
        }
        full.resize(n);
    }
}

}  // namespace mobconv::platform
