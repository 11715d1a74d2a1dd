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

#include <chrono>
#include <thread>

#include "records/platform/folder_lock.h"
#include "records/platform/system_error.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::platform {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kPollsBeforeNotice = 20;  // about a second
constexpr int kDeniedPolls = 3;

void TellUnavailable(WaitEvents& events, const std::string& folder, DWORD error) {
    events.NoFolderLock(folder, NoLockReason::kSystemError,
                        platform::SystemErrorText(static_cast<long>(error)));
}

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
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

struct WaitTold {
    WaitEvents& events;
    bool told = false;
    ~WaitTold() {
        if (told) events.FolderWaitOver();
    }
};

}  // namespace

FolderLock::FolderLock(const std::string& folder, WaitEvents& events) {
    std::wstring dir = Widen(folder.empty() ? std::string(".\\") : folder);
    if (!IsFolder(dir)) return;
    if (dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
    const std::wstring path = dir + Widen(std::string(kLockFileName));
    WaitTold wait{events};
    int denials = 0;
    for (int poll = 0;; ++poll) {
        const HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            return;
        }
        const DWORD error = ::GetLastError();
        // Access denied where the user may not write the folder, or for the
        // moment that the holder's file is being deleted: tried a few times,
        // then the job goes on without a lock and without a word, since it
        // can change nothing there and its own saves will say why.
        const bool denied = error == ERROR_ACCESS_DENIED;
        if (!IsBusy(error) && !denied) {
            if (!IsMissing(error)) TellUnavailable(events, folder, error);
            return;
        }
        if (denied && ++denials > kDeniedPolls) return;
        if (!denied && poll >= kPollsBeforeNotice && !wait.told) {
            wait.told = true;
            events.WaitingForFolder(folder);
        }
        if (wait.told) events.StillWaitingForFolder();
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Closing the handle lets go and deletes the file.
FolderLock::~FolderLock() {
    if (Held()) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace mobconv::platform
