// POSIX implementation of the interrupt cleanup: SIGINT, SIGTERM and SIGHUP.
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "records/platform/interrupt_cleanup.h"

namespace mobconv::platform {
namespace {

constexpr std::array<int, 3> kEndingSignals{SIGINT, SIGTERM, SIGHUP};
// A job has two temporary files at most at a time; the rest is headroom.
constexpr std::size_t kSlots = 16;

enum State : int { kFree, kFilling, kReady };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

Slot slots[kSlots];

extern "C" void RemoveAndEnd(int signal) {
    const int savedErrno = errno;
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == kReady) ::unlink(slot.path);
    }
    errno = savedErrno;
    // SA_RESETHAND gave the signal its default action back; it is blocked
    // until the handler returns, and then ends the process.
    ::raise(signal);
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) continue;
        if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int Remember(const std::string& path) noexcept {
    if (path.size() >= PATH_MAX) return -1;
    for (std::size_t i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling,
                                                    std::memory_order_acquire)) {
            continue;
        }
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(kReady, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

// The ending signals blocked for the object's life, in this thread.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kEndingSignals) sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &saved_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t saved_;
};

}  // namespace

void RememberedPath::Make(const std::function<std::string()>& make) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    Forget();
    const SignalsHeld held;
    const std::string path = make();
    if (!path.empty()) slot_ = Remember(path);
}

void RememberedPath::Forget() noexcept {
    if (slot_ < 0) return;
    slots[slot_].state.store(kFree, std::memory_order_release);
    slot_ = -1;
}

namespace {
// One rename at a time in a thread; the mask from before it.
thread_local sigset_t maskBeforeRename;
}  // namespace

RenameGuard::RenameGuard(RememberedPath& path) {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kEndingSignals) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &maskBeforeRename);
    path.Forget();
}

// A signal that came meanwhile is delivered here, and ends the process.
RenameGuard::~RenameGuard() { ::pthread_sigmask(SIG_SETMASK, &maskBeforeRename, nullptr); }

}  // namespace mobconv::platform
