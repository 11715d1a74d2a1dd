/*
 * Keeps the shared state behind the faulty file calls: the armed faults, the observer, the call
 * counts, the paths of open handles and the time waited. The constructor creates that state and
 * then installs the platform's wrappers, and the destructor undoes both. In between, a wrapper
 * passes its call to Before, which runs the observer, counts the call and picks a fault code, or 0
 * to let the call through. Wrappers also report opened and closed handles, so that calls made by
 * handle can be matched by file name. One mutex guards all of it, and only one instance can be
 * alive at a time.
 */
#include "tests/support/file_call_faults.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "records/text/temporary_names.h"
#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

struct Armed {
    CallFault fault;
    // Matching calls met so far, both those let through and those failed; it is compared with the
    // fault's `after` and `times`.
    unsigned seen = 0;
};

struct State {
    std::vector<Armed> faults;
    CallObserver observer;
    // The transparent std::less<> lets Count look up a string_view without building a string.
    std::map<std::string, unsigned, std::less<>> counts;
    std::map<long long, std::string> paths;
    unsigned long waited = 0;
};

// Calls may come from the console handler's thread too.
std::recursive_mutex mutex;
// Null while no FaultyFileCalls is alive. The functions that wrappers call test it under the
// mutex, so a call that arrives late from another thread does no harm to freed state.
State* state = nullptr;

}  // namespace

FaultyFileCalls::FaultyFileCalls(std::vector<CallFault> faults, CallObserver observer) {
    const std::lock_guard held(mutex);
    if (state != nullptr) throw std::logic_error("faulty file calls are in use already");
    state = new State;
    for (const CallFault& fault : faults) state->faults.push_back({fault});
    state->observer = std::move(observer);
    // Comes last, so that the faults and the observer are complete before the first call can reach
    // a wrapper.
    calls_detail::InstallWrappers();
}

FaultyFileCalls::~FaultyFileCalls() {
    const std::lock_guard held(mutex);
    // The former table goes back before the state is deleted, so that new calls stop entering the
    // wrappers first.
    calls_detail::RestoreCalls();
    delete state;
    state = nullptr;
}

unsigned FaultyFileCalls::Count(std::string_view call) const {
    const std::lock_guard held(mutex);
    const auto found = state->counts.find(call);
    // A call that was never made has no entry and counts as 0.
    return found == state->counts.end() ? 0 : found->second;
}

unsigned long FaultyFileCalls::WaitedMs() const {
    const std::lock_guard held(mutex);
    return state->waited;
}

namespace {
// Held outside State, so reading it does not need a live FaultyFileCalls.
ConsoleHandler consoleHandler = nullptr;
}  // namespace

const std::vector<SaveStep>& SaveSteps() {
    static const std::vector<SaveStep> steps =
        kOnWindows ? std::vector<SaveStep>{{"Create", "createFile", false},
                                           {"Write", "writeFile", false},
                                           {"Flush", "flushFileBuffers", false},
                                           {"Replace", "replaceFile", true}}
                   : std::vector<SaveStep>{{"Create", "openat", false},
                                           {"Write", "write", false},
                                           {"Flush", "fsync", false},
                                           {"Rename", "renameat", true}};
    return steps;
}

bool IsStepOf(const SaveStep& step, std::string_view call, const std::string& path,
              std::string_view name) {
    if (call != step.call) return false;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view file = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    // The earlier steps work on a temporary file whose name is derived from the output's, so they
    // are matched by that pattern; only the renaming step carries the output's own name.
    return step.renames ? file == name : text::IsTemporaryNameOf(file, name);
}

ConsoleHandler SetConsoleHandler() {
    const std::lock_guard held(mutex);
    return consoleHandler;
}

namespace calls_detail {

void KeepConsoleHandler(ConsoleHandler handler) {
    const std::lock_guard held(mutex);
    consoleHandler = handler;
}

namespace {

bool IsOn(const CallFault& fault, const std::string& path) {
    if (fault.file.empty()) return true;
    // Both separators are accepted on either system, and a path without one is taken whole as the
    // file name.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    return name == fault.file || text::IsTemporaryNameOf(name, fault.file);
}

}  // namespace

long Before(std::string_view call, const std::string& path, const std::vector<std::string>& paths) {
    CallObserver observer;
    {
        const std::lock_guard held(mutex);
        if (state == nullptr) return 0;
        // Copied under the lock, so that the observer can be called after the lock is released
        // even if the state goes away meanwhile.
        observer = state->observer;
    }
    // Outside the lock: an observer may end the process or wait for another thread.
    if (observer) observer(call, path);
    const std::lock_guard held(mutex);
    // Tested again because the lock was released while the observer ran, and the state may have
    // been deleted in that time.
    if (state == nullptr) return 0;
    ++state->counts[std::string(call)];
    for (Armed& armed : state->faults) {
        const CallFault& fault = armed.fault;
        if (fault.call != call || !IsOn(fault, path)) continue;
        // The count goes up even for calls that pass. With after = 2 and times = 1, the calls seen
        // as 0 and 1 pass, 2 fails, and 3 passes again.
        const unsigned seen = armed.seen++;
        if (seen < fault.after) continue;
        // A fault that is used up does not end the search, so a later fault on the same call can
        // still fire. One that fires returns at once, and the faults after it do not count this
        // call.
        if (fault.times == kEveryTime || seen < fault.after + fault.times) {
            // Runs with the mutex held; as the mutex is recursive, an effect may itself make calls
            // through the table on this thread.
            if (fault.effect != nullptr) fault.effect(paths);
            return fault.code;
        }
    }
    return 0;
}

void AddWait(unsigned long ms) {
    const std::lock_guard held(mutex);
    if (state != nullptr) state->waited += ms;
}

void Opened(long long handle, const std::string& path) {
    const std::lock_guard held(mutex);
    // Assignment replaces any older entry, which matters because the system reuses handle values.
    if (state != nullptr) state->paths[handle] = path;
}

void Closed(long long handle) {
    const std::lock_guard held(mutex);
    if (state != nullptr) state->paths.erase(handle);
}

std::string PathOf(long long handle) {
    const std::lock_guard held(mutex);
    // An unknown handle also gives an empty path, so the call is still counted and can meet a
    // fault that names no file.
    if (state == nullptr) return {};
    const auto found = state->paths.find(handle);
    return found == state->paths.end() ? std::string() : found->second;
}

}  // namespace calls_detail
}  // namespace mobconv::test
