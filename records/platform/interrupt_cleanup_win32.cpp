// Windows implementation of the interrupt cleanup: Ctrl+C, Ctrl+Break and
// the console's closing, logoff and shutdown. The system calls the handler
// on a thread of its own, so a lock, not blocked signals, keeps a file from
// being made and not yet remembered. The handler then keeps the lock: no new
// file is made while the process ends. It returns FALSE, so that the next
// handler, in the end the system's, ends the process as it would have
// without us; where the caller had Ctrl+C ignored, the system never calls it
// for Ctrl+C. A rename holds the same lock (RenameGuard), so an event that
// comes during a replace waits for its end: the process never ends between
// the steps of ReplaceFileW, with the old file under its backup name.
#include <windows.h>

#include <array>
#include <mutex>
#include <string>

#include "records/platform/file_calls_win32.h"
#include "records/platform/interrupt_cleanup.h"

namespace mobconv::platform {
namespace {

// A job has two temporary files at most at a time; the rest is headroom.
constexpr std::size_t kSlots = 16;

SRWLOCK lock = SRWLOCK_INIT;
std::array<std::wstring, kSlots> paths;  // empty: a free slot

BOOL WINAPI RemoveAndPassOn(DWORD /*event*/) {
    ::AcquireSRWLockExclusive(&lock);
    for (const std::wstring& path : paths) {
        // The files were made shared for deletion: an open one goes when
        // the process has closed it.
        if (!path.empty()) platform::Calls().deleteFile(path.c_str());
    }
    return FALSE;
}

class Held {
  public:
    Held() { ::AcquireSRWLockExclusive(&lock); }
    ~Held() { ::ReleaseSRWLockExclusive(&lock); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

}  // namespace

void RememberedPath::Make(const std::function<std::string()>& make) {
    static std::once_flag installed;
    std::call_once(installed,
                   [] { platform::Calls().setConsoleCtrlHandler(RemoveAndPassOn, TRUE); });
    Forget();
    const Held held;
    const std::string path = make();
    if (path.empty()) return;
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (!paths[i].empty()) continue;
        paths[i] = platform::SystemPath(path);
        slot_ = static_cast<int>(i);
        return;
    }
}

void RememberedPath::Forget() noexcept {
    if (slot_ < 0) return;
    const Held held;
    paths[static_cast<std::size_t>(slot_)].clear();
    slot_ = -1;
}

RenameGuard::RenameGuard(RememberedPath& path) {
    ::AcquireSRWLockExclusive(&lock);
    if (path.slot_ >= 0) paths[static_cast<std::size_t>(path.slot_)].clear();
    path.slot_ = -1;
}

RenameGuard::~RenameGuard() { ::ReleaseSRWLockExclusive(&lock); }

}  // namespace mobconv::platform
