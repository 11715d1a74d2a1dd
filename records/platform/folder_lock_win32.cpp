// Windows implementation of the folder lock: the lock file opened for
// writing with no sharing at all, and FILE_FLAG_DELETE_ON_CLOSE. While a job
// holds it no one else can open it, for any access; making it needs the
// right to add a file to the folder, and opening it needs the right to write
// it and to delete it, so a user who may only read the folder can neither
// make nor hold it. The system closes the handle of a job that is killed,
// and the file goes with the handle. Chosen over the named mutex of before,
// which anyone in the session could open and hold whatever their rights on
// the folder; and it keeps apart jobs of two machines on one shared folder.
//
// A lock file that outlives its job (the machine lost power) is taken by the
// next job and deleted when that job is done. The file is made hidden.
#include <windows.h>

#include "records/platform/file_calls_win32.h"
#include "records/platform/folder_lock.h"
#include "records/platform/system_error.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::platform {
namespace {

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME;
}

// Another job holds it: open without sharing, or its deletion pending as
// the holder closes it.
bool IsBusy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Whether `folder` names a folder; a missing one, or a file, is not locked.
bool IsFolder(const std::wstring& folder) {
    const DWORD attributes = Calls().getFileAttributes(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool FolderLock::OpenFolder(const std::string& folder, Refusal&) {
    std::string dir = folder.empty() ? std::string(".\\") : folder;
    if (!IsFolder(Widen(dir))) return false;
    if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
    lockPath_ = dir + std::string(kLockFileName);
    return true;
}

FolderLock::Try FolderLock::TryOnce(Refusal& why) {
    const HANDLE file =
        Calls().createFile(Widen(lockPath_).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        handle_ = reinterpret_cast<std::intptr_t>(file);
        return Try::kHeld;
    }
    const DWORD error = ::GetLastError();
    // Access denied where the user may not write the folder, or for the
    // moment that the holder's file is being deleted.
    if (error == ERROR_ACCESS_DENIED) return Try::kRefused;
    if (IsBusy(error)) return Try::kBusy;
    if (!IsMissing(error)) {
        why = {true, NoLockReason::kSystemError, SystemErrorText(static_cast<long>(error))};
    }
    return Try::kNoLock;
}

// Nothing is kept open but the lock file.
void FolderLock::CloseFolder() noexcept {}

// Closing the handle lets go and deletes the file.
void FolderLock::LetGo() noexcept { Calls().closeHandle(reinterpret_cast<HANDLE>(handle_)); }

}  // namespace mobconv::platform
