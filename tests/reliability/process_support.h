// Jobs and programs in child processes that a test can hold and let go: a
// job in a forked child that stops itself at a rename and tells the test when
// it waits for a lock, and a program (mobconv-cli, the window's probe) run
// with a prepared environment, its output read as it comes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "reliability_support.h"

namespace mobconv::reliability {

// For code in a JobChild: stops the child until the test continues it.
void StopHere();
// For code in a JobChild: tells the test one byte, for WaitForNotice().
void Notify(char notice);

class JobChild {
  public:
    // Forks. The child runs `prepare`, then `job`, reports how the job ended
    // and exits; the test goes on at once.
    JobChild(const std::function<void()>& prepare, const std::function<std::string()>& job);
    ~JobChild();
    JobChild(const JobChild&) = delete;
    JobChild& operator=(const JobChild&) = delete;

    // Waits until the child has stopped; false when it ended instead.
    bool WaitStopped();
    void Continue();
    // Waits up to `seconds` for the child's next notice; false when none came.
    bool WaitForNotice(char notice, int seconds);

    // Waits for the end. `outcome.failure` is the class of the job's
    // failure, "success" or, when the child did not end by itself, "signal N";
    // `outcome.message` the closing or the failure message.
    Outcome Wait();

  private:
    pid_t pid_ = -1;
    int resultFd_ = -1;
    int noticeFd_ = -1;
};

// How a program ended and what it wrote.
struct ProgramEnd {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

class ProgramRun {
  public:
    // Forks; the child goes to `cwd`, runs `prepare` and then executes
    // `program` with `args` and `env` (the whole environment).
    ProgramRun(
        const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
        const std::vector<std::string>& env, const std::function<void()>& prepare = [] {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The next line that the program writes to stderr, without its "\n";
    // what came before the end when it ended first.
    std::string ReadErrorLine();
    ProgramEnd Finish();

  private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string errSoFar_;
};

// The environment for a program whose messages the tests compare: the
// English system texts of C.UTF-8, and the offscreen platform for Qt.
std::vector<std::string> TestEnvironment();

// Whether this is a sanitizer build. Its type check writes the object into a
// pipe, and without a descriptor for one it reports a sound object as invalid
// and ends the program; so a program out of descriptors cannot be run there.
constexpr bool kSanitizerBuild =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// For `prepare`: the process may hold `count` descriptors at most.
void LimitDescriptors(unsigned count);
// For `prepare`: the character conversion modules hidden behind an empty
// folder, in a mount namespace of the child's own. Throws Skip when that is
// not permitted.
void HideConversionModules();

}  // namespace mobconv::reliability
