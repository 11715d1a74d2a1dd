// Windows implementation of the file seam. Paths arrive as UTF-8 and go to
// the system as UTF-16 in their long form (file_calls_win32.h), never through
// the ANSI code page; every call goes through the table there.
//
// Other programs open files all the time on Windows (scanners, the search
// indexer, sync clients, spreadsheets), so a file that another program holds
// for a moment is waited for: a sharing or lock violation, or access denied
// to a file that is not read-only, is tried again with a short backoff for
// about two seconds in all before it is the failure.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "records/platform/file_calls_win32.h"
#include "records/platform/files.h"
#include "records/platform/in_place_save.h"
#include "records/platform/system_error.h"
#include "records/platform/wide_text_win32.h"
#include "records/text/paths.h"
#include "records/text/temporary_names.h"

namespace mobconv::platform {
namespace {

constexpr DWORD kPiece = 1 << 20;
constexpr int kTemporaryNameTries = 100;
// The waits between tries of a held file: about two seconds in all.
constexpr DWORD kBackoffMs[] = {10, 20, 40, 80, 160, 250, 250, 250, 250, 250, 250, 250};
constexpr DWORD kReplaceFlags = REPLACEFILE_IGNORE_MERGE_ERRORS;
constexpr DWORD kMoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

SystemError ErrorOf(DWORD code) { return SystemError::OfCode(static_cast<long>(code)); }

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t ValueOf(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// Closes a handle on every way out.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) Calls().closeHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

  private:
    HANDLE handle_;
};

DWORD AttributesOf(const std::wstring& path) { return Calls().getFileAttributes(path.c_str()); }
bool Exists(const std::wstring& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

// A failure that another program's handle causes and that ends when it lets
// go. Access denied counts only for a file that is there and neither
// read-only nor a folder: for those it is the answer, not a hold.
bool IsHold(DWORD code, const std::wstring& path) {
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return true;
    if (code != ERROR_ACCESS_DENIED) return false;
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// The tries of one operation on a file that may be held.
class Tries {
  public:
    Tries(const std::string& shown, WaitEvents& events) : shown_(shown), events_(events) {}
    // After a failure with `code` (taken before anything else could change
    // it): waits and gives true when it is a hold and time is left.
    bool Again(DWORD code, const std::wstring& path) {
        if (done_ == std::size(kBackoffMs) || !IsHold(code, path)) return false;
        if (done_ == 0) events_.WaitingForFile(shown_);
        Calls().sleep(kBackoffMs[done_++]);
        return true;
    }

  private:
    const std::string& shown_;
    WaitEvents& events_;
    std::size_t done_ = 0;
};

// CreateFileW, tried again while the file is held.
HANDLE OpenHeld(const std::wstring& path, const std::string& shown, WaitEvents& events,
                DWORD access, DWORD share, DWORD flags) {
    Tries tries(shown, events);
    for (;;) {
        const HANDLE handle =
            Calls().createFile(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return handle;
        const DWORD code = ::GetLastError();
        if (!tries.Again(code, path)) throw ErrorOf(code);
    }
}

std::int64_t Nanoseconds(const LARGE_INTEGER& ticks) { return ticks.QuadPart * 100; }

// A target that the replace would fail on only after the whole text was
// written, or that it must not replace: a folder, a read-only file (as
// "echo x > file" would be refused), a file that another program holds
// without sharing it for deletion (after the wait for a hold), and a device
// or a pipe.
void RequireReplaceable(const std::wstring& target, const std::string& shown, WaitEvents& events) {
    const DWORD attributes = AttributesOf(target);
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw SystemError::AccessDenied();
    }
    // Asking for the right to delete it, as the replace will, finds a file
    // that another program holds unshared before anything is written.
    HANDLE probe = INVALID_HANDLE_VALUE;
    try {
        probe = OpenHeld(target, shown, events, DELETE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    } catch (const SystemError& error) {
        if (error.code == ERROR_SHARING_VIOLATION) throw;
        return;
    }
    const Handle file(probe);
    if (Calls().getFileType(file.get()) != FILE_TYPE_DISK) throw SystemError::NotRegularFile();
}

// A new name beside `target` of the kind temporary_names.h gives, that
// nothing has yet.
std::string FreeNameBeside(const std::string& target) {
    const std::size_t folder = text::Utf8WindowsFolderLength(target);
    const std::string_view name = std::string_view(target).substr(folder);
    std::string path;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        path = target.substr(0, folder) +
               text::TemporaryName(name, text::TemporaryRandom(text::TemporaryRandomLength(name),
                                                               ::GetCurrentProcessId()));
        if (!Exists(SystemPath(path))) break;
    }
    return path;
}

// Makes a new temporary file beside `target`; on failure the handle is
// invalid and `error` the system's code. Shared for deletion, so that the
// console handler can remove it while it is still open.
HANDLE CreateTemporary(const std::string& target, std::string& temp, DWORD& error) {
    const std::size_t folder = text::Utf8WindowsFolderLength(target);
    const std::string_view name = std::string_view(target).substr(folder);
    error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        std::string path =
            target.substr(0, folder) +
            text::TemporaryName(name, text::TemporaryRandom(text::TemporaryRandomLength(name),
                                                            ::GetCurrentProcessId()));
        const HANDLE handle =
            Calls().createFile(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temp = std::move(path);
            return handle;
        }
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// MoveFileExW, tried again while a file is held; the system's code.
DWORD Move(const std::wstring& from, const std::wstring& to, const std::string& shown,
           WaitEvents& events) {
    Tries tries(shown, events);
    for (;;) {
        if (Calls().moveFileEx(from.c_str(), to.c_str(), kMoveFlags)) return ERROR_SUCCESS;
        const DWORD code = ::GetLastError();
        if (!tries.Again(code, to)) return code;
    }
}

// A path that the system would refuse for its length, refused before it is
// converted or made full, as the system's own failure.
const std::string& WithinSystemLength(const std::string& path) {
    if (BeyondSystemLength(path)) throw ErrorOf(ERROR_FILENAME_EXCED_RANGE);
    return path;
}

void RemoveIfThere(const std::wstring& path) {
    if (Exists(path)) Calls().deleteFile(path.c_str());
}

// The three names of one replace, in the system's form.
struct ReplaceNames {
    std::wstring target;
    std::wstring temp;    // the new text
    std::wstring backup;  // where ReplaceFileW puts the old file on its way
};

// ReplaceFileW, tried again while it is refused before anything moved (the
// target and the temporary file still under their names).
DWORD Replace(const ReplaceNames& names, const std::string& shown, WaitEvents& events) {
    Tries tries(shown, events);
    for (;;) {
        if (Calls().replaceFile(names.target.c_str(), names.temp.c_str(), names.backup.c_str(),
                                kReplaceFlags, nullptr, nullptr)) {
            return ERROR_SUCCESS;
        }
        const DWORD code = ::GetLastError();
        const bool unmoved = Exists(names.target) && Exists(names.temp) && !Exists(names.backup);
        if (!unmoved || !tries.Again(code, names.target)) return code;
    }
}

// How a failed replace ended, once the names are put right as far as they
// can be.
enum class AfterFailure {
    kNewInPlace,   // the new file holds the name after all
    kOldInPlace,   // the old file holds the name; the temporary file may go
    kNeitherKept,  // the name is empty: the temporary and the backup stay
};

// The states that ReplaceFileW documents for a failure, told apart by what
// is on disk rather than by the code alone (they differ with the file
// system, and wine's differ from Windows'):
// - ERROR_UNABLE_TO_REMOVE_REPLACED, and ERROR_UNABLE_TO_MOVE_REPLACEMENT
//   when a backup name is given, and any refusal (a hold that did not end):
//   both files keep their names; the temporary file may go.
// - ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the old file is under the backup
//   name, the new one still under the temporary name: the new one is moved
//   into place, or else the old one moved back.
// - ERROR_UNABLE_TO_MOVE_REPLACEMENT as documented without a backup name:
//   the old file is gone and the new one is under the temporary name: it is
//   moved into place, and never removed.
AfterFailure Recover(const ReplaceNames& names, const std::string& shown, WaitEvents& events) {
    const bool tempThere = Exists(names.temp);
    if (Exists(names.target)) {
        if (!tempThere) {
            RemoveIfThere(names.backup);
            return AfterFailure::kNewInPlace;
        }
        RemoveIfThere(names.backup);
        return AfterFailure::kOldInPlace;
    }
    if (tempThere && Move(names.temp, names.target, shown, events) == ERROR_SUCCESS) {
        RemoveIfThere(names.backup);
        return AfterFailure::kNewInPlace;
    }
    if (Exists(names.backup) && Move(names.backup, names.target, shown, events) == ERROR_SUCCESS) {
        return AfterFailure::kOldInPlace;
    }
    return AfterFailure::kNeitherKept;
}

}  // namespace

// Others may read, write and delete the file meanwhile, as they may on
// POSIX, and as the system's own tools read a file that a spreadsheet holds
// open; a folder is the system's failure (the open is refused), a device
// (NUL, CON) or a pipe no file.
ReadingFile::ReadingFile(const std::string& path, WaitEvents& events)
    : path_(path), events_(&events) {
    Handle file(OpenHeld(SystemPath(WithinSystemLength(path)), path, events, GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         FILE_FLAG_SEQUENTIAL_SCAN));
    if (Calls().getFileType(file.get()) != FILE_TYPE_DISK) throw SystemError::NotRegularFile();
    handle_ = ValueOf(file.release());
}

ReadingFile::~ReadingFile() { Calls().closeHandle(HandleOf(handle_)); }

FileStamp ReadingFile::Stamp() const {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!Calls().getFileInformationByHandle(HandleOf(handle_), &info) ||
        !Calls().getFileInformationByHandleEx(HandleOf(handle_), FileBasicInfo, &times,
                                              sizeof times)) {
        throw SystemError::Last();
    }
    return FileStamp{info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                     (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     Nanoseconds(times.LastWriteTime), Nanoseconds(times.ChangeTime)};
}

// A range that another program has locked is waited for as a hold.
std::size_t ReadingFile::Read(char* into, std::size_t size) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, kPiece));
    Tries tries(path_, *events_);
    for (;;) {
        DWORD n = 0;
        if (Calls().readFile(HandleOf(handle_), into, want, &n, nullptr)) return n;
        const DWORD code = ::GetLastError();
        if (code != ERROR_LOCK_VIOLATION || !tries.Again(code, {})) {
            throw ErrorOf(code);
        }
    }
}

// ReplaceFileW wants full paths (wine insists), so the target is one.
ReplacingFile::ReplacingFile(const std::string& path, WaitEvents& events)
    : target_(FullPath(WithinSystemLength(path))),
      events_(&events),
      handle_(ValueOf(INVALID_HANDLE_VALUE)) {
    const std::wstring target = SystemPath(target_);
    RequireReplaceable(target, target_, events);
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    remembered_.Make([&] {
        handle = CreateTemporary(target_, temp_, error);
        return temp_;
    });
    if (handle != INVALID_HANDLE_VALUE) {
        handle_ = ValueOf(handle);
        return;
    }
    // A folder that lets the user write the file but make none beside it:
    // the file is written in place, as a plain overwrite would.
    if (error != ERROR_ACCESS_DENIED || !Exists(target)) throw ErrorOf(error);
    inPlace_ = std::make_unique<InPlaceSave>(target_, events);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() noexcept {
    inPlace_.reset();
    if (HandleOf(handle_) != INVALID_HANDLE_VALUE) {
        Calls().closeHandle(HandleOf(handle_));
        handle_ = ValueOf(INVALID_HANDLE_VALUE);
    }
    if (!temp_.empty()) {
        try {
            Calls().deleteFile(SystemPath(temp_).c_str());
        } catch (...) {
        }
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
    written_ += bytes.size();
}

void ReplacingFile::Finish() {
    if (inPlace_) {
        inPlace_->Finish();
        inPlace_.reset();
        return;
    }
    const bool flushed = Calls().flushFileBuffers(HandleOf(handle_)) != 0;
    const SystemError error = SystemError::Last();
    const bool closed = Calls().closeHandle(HandleOf(handle_)) != 0;
    handle_ = ValueOf(INVALID_HANDLE_VALUE);
    if (!flushed) throw error;
    if (!closed) throw SystemError::Last();
}

// ReplaceFileW keeps the old file's attributes and access rights (wine's
// loses the attributes, so they are set again); a target that is not there
// (any more) is a plain move. The old file goes to a backup name of its own
// on the way, so that every state a failure leaves can be put right
// (Recover()); the console handler waits meanwhile (RenameGuard).
void ReplacingFile::Rename() {
    if (temp_.empty()) return;  // written in place
    const RenameGuard guard(remembered_);
    const ReplaceNames names{SystemPath(target_), SystemPath(temp_),
                             SystemPath(FreeNameBeside(target_))};
    const DWORD attributes = AttributesOf(names.target);
    DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? ERROR_FILE_NOT_FOUND
                                                        : Replace(names, target_, *events_);
    AfterFailure after = AfterFailure::kOldInPlace;
    if (error == ERROR_FILE_NOT_FOUND && !Exists(names.target) && Exists(names.temp) &&
        !Exists(names.backup)) {
        // No old file: nothing to lose, whatever the move does.
        error = Move(names.temp, names.target, target_, *events_);
    } else if (error != ERROR_SUCCESS) {
        after = Recover(names, target_, *events_);
    }
    if (error == ERROR_SUCCESS || after == AfterFailure::kNewInPlace) {
        temp_.clear();
        RemoveIfThere(names.backup);
        if (attributes != INVALID_FILE_ATTRIBUTES && AttributesOf(names.target) != attributes) {
            Calls().setFileAttributes(names.target.c_str(), attributes);
        }
        return;
    }
    // The temporary file goes only while the old file is known to be in
    // place; else it may hold the only copy of the new text.
    if (after == AfterFailure::kOldInPlace) RemoveIfThere(names.temp);
    temp_.clear();
    throw ErrorOf(error);
}

namespace {

// The jobs' lock on an output that is overwritten in place: one byte far
// past any end, so that it keeps out no one who reads or writes the file.
constexpr DWORD kLockedByteHigh = DWORD{1} << 30;

// Another job's lock is waited for; a file system without locks is gone on
// without.
void LockOrWait(HANDLE file, const std::string& target, WaitEvents& events) {
    for (int poll = 0;; ++poll) {
        OVERLAPPED at{};
        at.OffsetHigh = kLockedByteHigh;
        if (Calls().lockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                               &at)) {
            return;
        }
        const DWORD code = ::GetLastError();
        if (code != ERROR_LOCK_VIOLATION) return;
        if (poll == kLockPolls) throw ErrorOf(code);
        if (poll == kLockPollsBeforeNotice) events.WaitingForFile(target);
        Calls().sleep(static_cast<DWORD>(kLockPollMs));
    }
}

// The user's temporary folder as the system gives it (TMP, TEMP, ...), with
// its separator.
std::string TemporaryFolder() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD n = Calls().getTempPath(static_cast<DWORD>(folder.size()), folder.data());
        if (n == 0) throw SystemError::Last();
        if (n < folder.size()) {
            folder.resize(n);
            break;
        }
        folder.resize(n);
    }
    std::string narrow = Narrow(folder);
    if (!narrow.empty() && narrow.back() != '\\') narrow += '\\';
    return narrow;
}

}  // namespace

namespace in_place {

// Shared as a file that no one holds, so that another job's check before it
// writes (which asks for the right to delete) and its open pass, and it then
// waits for the lock; the sharing that another program asks for is waited
// for as a hold.
std::intptr_t OpenLocked(const std::string& target, WaitEvents& events) {
    Handle file(OpenHeld(SystemPath(target), target, events, GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0));
    LockOrWait(file.get(), target, events);
    return ValueOf(file.release());
}

std::intptr_t CreateScratch(bool kept, std::string_view output, std::string& path) {
    const std::string folder = TemporaryFolder();
    const DWORD flags =
        kept ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string candidate =
            folder +
            ScratchName(kept, text::TemporaryRandom(kScratchRandomLength, ::GetCurrentProcessId()),
                        output);
        const HANDLE handle =
            Calls().createFile(SystemPath(candidate).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ, nullptr, CREATE_NEW, flags, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            path = kept ? candidate : std::string();
            return ValueOf(handle);
        }
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    throw ErrorOf(error);
}

std::size_t Read(std::intptr_t file, char* into, std::size_t size) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, kPiece));
    DWORD n = 0;
    if (!Calls().readFile(HandleOf(file), into, want, &n, nullptr)) throw SystemError::Last();
    return n;
}

void WriteAll(std::intptr_t file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kPiece, bytes.size() - done));
        DWORD n = 0;
        if (!Calls().writeFile(HandleOf(file), bytes.data() + done, want, &n, nullptr)) {
            throw SystemError::Last();
        }
        if (n == 0) throw SystemError::OfCode(ERROR_WRITE_FAULT);
        done += n;
    }
}

namespace {
void MoveTo(std::intptr_t file, std::uint64_t at) {
    LARGE_INTEGER distance{};
    distance.QuadPart = static_cast<LONGLONG>(at);
    if (!Calls().setFilePointerEx(HandleOf(file), distance, nullptr, FILE_BEGIN)) {
        throw SystemError::Last();
    }
}
}  // namespace

void Rewind(std::intptr_t file) { MoveTo(file, 0); }

void CutAndFlush(std::intptr_t file, std::uint64_t size) {
    MoveTo(file, size);
    if (!Calls().setEndOfFile(HandleOf(file))) throw SystemError::Last();
    Flush(file);
}

void Flush(std::intptr_t file) {
    if (!Calls().flushFileBuffers(HandleOf(file))) throw SystemError::Last();
}

void Close(std::intptr_t file) noexcept {
    if (file != kNoFile) Calls().closeHandle(HandleOf(file));
}

void Remove(const std::string& path) noexcept {
    try {
        Calls().deleteFile(SystemPath(path).c_str());
    } catch (...) {
    }
}

}  // namespace in_place

// A replace that failed halfway may have left the only copies of an output
// under such names: while the output's own name is empty, nothing is removed.
void RemoveStaleTemporaries(const std::string& folder, std::string_view name) noexcept {
    try {
        const std::string dir = folder.empty() ? std::string(".\\") : folder;
        if (!Exists(SystemPath(dir + std::string(name)))) return;
        WIN32_FIND_DATAW entry{};
        const HANDLE entries = Calls().findFirstFile(SystemPath(dir + "*").c_str(), &entry);
        if (entries == INVALID_HANDLE_VALUE) return;
        do {
            // Regular files only: never a folder, nor a link or junction.
            if ((entry.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
                continue;
            }
            const std::string found = Narrow(entry.cFileName);
            if (text::IsTemporaryNameOf(found, name)) {
                Calls().deleteFile(SystemPath(dir + found).c_str());
            }
        } while (Calls().findNextFile(entries, &entry));
        Calls().findClose(entries);
    } catch (...) {
        // Out of memory for a name: what is left, the next job removes.
    }
}

void RemoveFile(const std::string& path) noexcept {
    try {
        Calls().deleteFile(SystemPath(path).c_str());
    } catch (...) {
    }
}

bool NothingAt(const std::string& path) noexcept {
    try {
        if (::GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    } catch (...) {
        return false;  // no memory for the wide path
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A path too long for the system is not made full on Windows
// (GetFullPathNameW refuses it), so it is not asked for: named as it is.
std::string FullPath(const std::string& path) {
    if (BeyondSystemLength(path)) return path;
    const std::wstring wide = Widen(path.empty() ? std::string(".") : path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = Calls().getFullPathName(wide.c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (n == 0) return path;
        if (n < full.size()) {
            full.resize(n);
            return Narrow(full);
        }
        full.resize(n);
    }
}

}  // namespace mobconv::platform
