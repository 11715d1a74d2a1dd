// The file seam's system-call table (records/platform/file_calls_*.h) with
// chosen calls made to fail, and every call watched: for the tests of what a
// save or a read does when the system refuses it halfway, on both systems.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mobconv::test {

inline constexpr unsigned kEveryTime = 0;
// For a write: the call reports success with nothing written.
inline constexpr long kWriteNothing = -1;

// What a failing call does to the file system before it reports its code,
// given the call's paths in order (for a replace: the replaced file, the
// replacement and the backup name), as a system that failed halfway would.
using CallEffect = void (*)(const std::vector<std::string>& paths);

// One call of the table made to fail. The call by its member's name in the
// table ("rename", "replaceFile", "writeFile", ...); `code` the errno value
// or GetLastError() code that it fails with.
struct CallFault {
    std::string_view call;
    long code;
    unsigned after = 0;  // matching calls that pass first
    unsigned times = 1;  // failures then; kEveryTime: every later call
    // Only calls on the file of this name, or on one of its temporary names
    // (temporary_names.h), by path or by a handle opened by one; for a
    // rename or a replace the target's name counts. Empty for any.
    std::string_view file = {};
    CallEffect effect = nullptr;
};

// Called before every call of the table that a fault could match, with the
// call's name and its path (UTF-8, as the test support sees it; for a
// rename or a replace the target's); before the faults are asked.
using CallObserver = std::function<void(std::string_view call, const std::string& path)>;

// While alive, the seam makes its calls through the faults and the observer;
// the table in use before comes back at the end. Waits between the tries of
// a held file (Windows) or of a locked one are counted, not slept.
class FaultyFileCalls {
  public:
    explicit FaultyFileCalls(std::vector<CallFault> faults, CallObserver observer = {});
    ~FaultyFileCalls();
    FaultyFileCalls(const FaultyFileCalls&) = delete;
    FaultyFileCalls& operator=(const FaultyFileCalls&) = delete;

    // How many times `call` was made, failed ones included.
    unsigned Count(std::string_view call) const;
    // The milliseconds that the seam asked to wait, in all.
    unsigned long WaitedMs() const;
};

// The steps of one save, each by the call that the seam makes for it on this
// system: the temporary file made, written, flushed, and renamed over the
// output (`renames`: the new output is in place once that call returns).
struct SaveStep {
    std::string_view name;
    std::string_view call;
    bool renames;
};
const std::vector<SaveStep>& SaveSteps();
// Whether a call is the step's call in a save of the output `name`: the
// rename names the output, the other calls its temporary file.
bool IsStepOf(const SaveStep& step, std::string_view call, const std::string& path,
              std::string_view name);

// Windows: the console handler that the seam gave the table's
// SetConsoleCtrlHandler while faulty calls were in use (it is not handed on
// to the system), for a test to call as the system would; else nullptr.
using ConsoleHandler = int (*)(unsigned long event);
ConsoleHandler SetConsoleHandler();

namespace calls_detail {
void KeepConsoleHandler(ConsoleHandler handler);
// For the platform's wrappers: runs the observer, counts the call and gives
// the code of the fault that it meets, or 0.
long Before(std::string_view call, const std::string& path,
            const std::vector<std::string>& paths = {});
void AddWait(unsigned long ms);
// The path that a handle or descriptor was opened by, kept from open to close.
void Opened(long long handle, const std::string& path);
void Closed(long long handle);
std::string PathOf(long long handle);
// Puts the wrappers' table in, or the saved one back.
void InstallWrappers();
void RestoreCalls();
}  // namespace calls_detail

}  // namespace mobconv::test
