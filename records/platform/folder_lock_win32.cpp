// Windows implementation of the folder lock: a named mutex whose name is the
// folder's identity, its volume's serial number and its file index, so that
// every spelling of the folder (relative, 8.3, another case, through a
// junction) meets the same lock. Chosen over a lock file in the folder: it
// leaves no file behind at any time, and when a job is killed the system
// hands the mutex on as abandoned, which the next job takes like any other.
// It covers the jobs of one machine, in every session ("Global\"); jobs that
// run on two machines against one shared folder are not kept apart.
#include <windows.h>

#include <cstdio>

#include "records/platform/folder_lock.h"
#include "records/platform/system_error.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::fs {
namespace {

constexpr DWORD kWaitBeforeNotice = 1000;  // ms

FolderLockNotices& Notices() {
    static FolderLockNotices notices;
    return notices;
}

void TellUnavailable(const std::string& folder, DWORD error) {
    if (Notices().unavailable) {
        Notices().unavailable(folder, platform::SystemErrorText(static_cast<long>(error)));
    }
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME;
}

bool Acquired(DWORD result) { return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED; }

}  // namespace

void SetFolderLockNotices(FolderLockNotices notices) { Notices() = std::move(notices); }

FolderLock::FolderLock(const std::string& folder) {
    const std::wstring name = win32::Widen(folder.empty() ? std::string(".") : folder);
    // Opening a folder needs backup semantics; no access right is asked for,
    // so that a folder the user may only write into is still locked.
    const HANDLE dir = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (!IsMissing(error)) TellUnavailable(folder, error);
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(dir, &info) != 0;
    const DWORD infoError = ::GetLastError();
    ::CloseHandle(dir);
    if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (known) return;  // a file: the job's own files fail with their message
        TellUnavailable(folder, infoError);
        return;
    }
    wchar_t mutexName[96];
    std::swprintf(mutexName, sizeof mutexName / sizeof mutexName[0],
                  L"Global\\mobconv-folder-%08lx-%08lx%08lx",
                  static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh),
                  static_cast<unsigned long>(info.nFileIndexLow));
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, mutexName);
    if (mutex == nullptr) {
        TellUnavailable(folder, ::GetLastError());
        return;
    }
    DWORD result = ::WaitForSingleObject(mutex, kWaitBeforeNotice);
    if (result == WAIT_TIMEOUT) {
        if (Notices().waiting) Notices().waiting(folder);
        result = ::WaitForSingleObject(mutex, INFINITE);
    }
    if (!Acquired(result)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(mutex);
        TellUnavailable(folder, error);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

// The thread that took the mutex lets it go: the jobs run on one thread each.
FolderLock::~FolderLock() {
    if (!Held()) return;
    const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
}

}  // namespace mobconv::fs
