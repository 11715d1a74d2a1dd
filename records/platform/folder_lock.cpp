// The folder lock's rule, the same on both systems: the tries of the
// system's side (folder_lock_posix.cpp, folder_lock_win32.cpp), how long and
// how often a busy lock is waited for, how often a lock file that changed
// under the job or a refusal of a moment is tried again, and which event the
// job's sink is told when.
#include "records/platform/folder_lock.h"

#include <chrono>
#include <thread>

namespace mobconv::platform {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kPollsBeforeNotice = 20;  // about a second
// Starts again after the name changed under the job: a holder that let go,
// or another job that replaced a left file at the same moment. More than a
// few in a row is someone replacing it on purpose.
constexpr auto kAgainInterval = std::chrono::milliseconds(10);
constexpr int kMostTriesAgain = 8;
// A refusal that may be of a moment (Windows: the holder's file being
// deleted as it lets go) is tried this many times more.
constexpr int kMostRefusals = 3;

// Tells that the wait is over when it ends, given up or not.
struct WaitTold {
    WaitEvents& events;
    bool told = false;
    ~WaitTold() {
        if (told) events.FolderWaitOver();
    }
};

}  // namespace

FolderLock::FolderLock(const std::string& folder, WaitEvents& events) {
    Refusal why;
    const auto goOnWithout = [&] {
        CloseFolder();
        if (why.told) events.NoFolderLock(folder, why.reason, why.systemText);
    };
    if (!OpenFolder(folder, why)) {
        goOnWithout();
        return;
    }
    WaitTold wait{events};
    try {
        int triesAgain = 0;
        int refusals = 0;
        for (int poll = 0;; ++poll) {
            const Try step = TryOnce(why);
            if (step == Try::kHeld) return;
            if (step == Try::kNoLock) {
                goOnWithout();
                return;
            }
            if (step == Try::kAgain) {
                if (++triesAgain > kMostTriesAgain) {
                    why = {true, NoLockReason::kKeptChanging, {}};
                    goOnWithout();
                    return;
                }
                if (triesAgain > 2) std::this_thread::sleep_for(kAgainInterval);
                continue;
            }
            if (step == Try::kRefused) {
                // Without a word: the job can change nothing there, and its
                // own saves will say why.
                if (++refusals > kMostRefusals) {
                    CloseFolder();
                    return;
                }
            } else {
                triesAgain = 0;
                if (poll >= kPollsBeforeNotice && !wait.told) {
                    wait.told = true;
                    events.WaitingForFolder(folder);
                }
            }
            if (wait.told) events.StillWaitingForFolder();
            std::this_thread::sleep_for(kPollInterval);
        }
    } catch (...) {
        CloseFolder();
        throw;
    }
}

FolderLock::~FolderLock() {
    if (Held()) LetGo();
}

}  // namespace mobconv::platform
