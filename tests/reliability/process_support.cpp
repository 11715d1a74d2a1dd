/*
 * Starts jobs and programs in forked children and brings their results back through pipes. A
 * JobChild stays a copy of the test process and sends one report, the failure class and the
 * message split by a null byte, with single notice bytes on a second pipe; a ProgramRun replaces
 * its copy through execve and leaves stdout and stderr to be read. In both, a pid of -1 means that
 * the child has been reaped, so the destructor neither kills nor waits again. LimitDescriptors()
 * and HideConversionModules() change the calling process itself and so belong in a child's
 * `prepare`.
 */
#include "process_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace mobconv::reliability {
namespace {

int noticeFd = -1;  // in a JobChild: the write end of its notice pipe

// A pipe may take fewer bytes than offered, so the loop goes on with the rest. It runs only in
// children, where a failure must end the process: an exception would unwind into the copied test
// runner.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(3);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void MakePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// Follows the shell's convention: an exit with 2 gives 2, an end by SIGKILL (9) gives 137.
int StatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Ends a child that the test left running, and reaps it.
void EndChild(pid_t& pid) {
    // Also keeps kill() from being called with -1 or 0, which address whole groups of processes
    // instead of one child.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    // SIGKILL ends a stopped child too, so one left in StopHere() does not block this wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

}  // namespace

void StopHere() { ::raise(SIGSTOP); }

// The descriptor is set only in the child after the fork, so the same job code run in the test
// process itself sends nothing.
void Notify(char notice) {
    if (noticeFd >= 0) WriteAll(noticeFd, std::string_view(&notice, 1));
}

JobChild::JobChild(const std::function<void()>& prepare, const std::function<std::string()>& job) {
    int result[2];
    int notices[2];
    MakePipe(result);
    MakePipe(notices);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::close(result[0]);
        ::close(notices[0]);
        noticeFd = notices[1];
        std::string message;
        Outcome outcome;
        try {
            prepare();
            outcome = test::RunJob([&] { message = job(); });
        } catch (const Skip& skip) {
            outcome = {"skip", skip.reason};
        }
        // Only a success takes the job's closing text; another outcome keeps the message it came
        // with.
        if (outcome.failure == "success") outcome.message = message;
        // Wait() splits at the first null byte, so the message may contain further ones but the
        // failure class may not.
        WriteAll(result[1], outcome.failure + '\0' + outcome.message);
        // No exit handlers: the parent's test state lives in this copy too.
        ::_exit(0);
    }
    ::close(result[1]);
    ::close(notices[1]);
    resultFd_ = result[0];
    noticeFd_ = notices[0];
}

JobChild::~JobChild() {
    EndChild(pid_);
    CloseFd(resultFd_);
    CloseFd(noticeFd_);
}

// WUNTRACED makes waitpid return for a stop as well as for an end. An end seen here reaps the
// child and drops its status, so a later Wait() goes by the report alone.
bool JobChild::WaitStopped() {
    int status = 0;
    while (::waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
    }
    if (WIFSTOPPED(status)) return true;
    pid_ = -1;  // reaped
    return false;
}

void JobChild::Continue() { ::kill(pid_, SIGCONT); }

// Takes one byte at most: a different notice is used up and gives false. A notice sent before the
// call waits in the pipe and is not missed, and a child that ends wakes the poll early with
// nothing to read.
bool JobChild::WaitForNotice(char notice, int seconds) {
    pollfd ready{noticeFd_, POLLIN, 0};
    if (::poll(&ready, 1, seconds * 1000) <= 0) return false;
    char got = 0;
    return ::read(noticeFd_, &got, 1) == 1 && got == notice;
}

Outcome JobChild::Wait() {
    // Reading comes before waitpid because a child with a report larger than the pipe's buffer
    // could not exit until someone reads. A stopped child must be continued first, or this read
    // does not end.
    const std::string report = ReadAll(resultFd_);
    int status = 0;
    while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (WIFSIGNALED(status)) return {"signal " + std::to_string(WTERMSIG(status)), ""};
    const std::size_t split = report.find('\0');
    if (split == std::string::npos) return {"no report, status " + std::to_string(status), ""};
    return {report.substr(0, split), report.substr(split + 1)};
}

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd, const std::vector<std::string>& env,
                       const std::function<void()>& prepare) {
    int out[2];
    int err[2];
    MakePipe(out);
    MakePipe(err);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        // Only the three standard descriptors go on, whatever the test runner
        // left open: a descriptor limit then means what it says.
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        // The working folder changes before execve, so a relative `program` is looked up from
        // `cwd`. Status 126 stands for a failed chdir, 125 for a skip and 127 for a failed execve.
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        try {
            prepare();
        } catch (const Skip& skip) {
            // The exception cannot cross the fork, so the reason goes out on the program's stderr.
            WriteAll(STDERR_FILENO, "skip: " + skip.reason);
            ::_exit(125);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
}

ProgramRun::~ProgramRun() {
    EndChild(pid_);
    CloseFd(outFd_);
    CloseFd(errFd_);
}

// One read may bring more than a line: from "a\nb\nc" this returns "a" and keeps "b\nc" for the
// next call or for Finish(). Stdout is not read meanwhile and waits in its pipe.
std::string ProgramRun::ReadErrorLine() {
    for (;;) {
        const std::size_t end = errSoFar_.find('\n');
        if (end != std::string::npos) {
            std::string line = errSoFar_.substr(0, end);
            errSoFar_.erase(0, end + 1);
            return line;
        }
        char buffer[4096];
        const ssize_t n = ::read(errFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::exchange(errSoFar_, {});
        errSoFar_.append(buffer, static_cast<std::size_t>(n));
    }
}

ProgramEnd ProgramRun::Finish() {
    ProgramEnd end;
    end.err = std::exchange(errSoFar_, {});
    // Both pipes are served together, since a program blocked on one full pipe would never close
    // the other.
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    std::string* into[2] = {&end.out, &end.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips negative descriptors. Only this copy is cleared; the member keeps the
                // real one for the destructor to close.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    end.status = StatusOf(status);
    return end;
}

std::vector<std::string> TestEnvironment() {
    return {"LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen", "PATH=/usr/bin:/bin"};
}

void LimitDescriptors(unsigned count) {
    // Soft and hard limit are the same and outlast execve. The standard three count too: a limit
    // of 10 leaves the numbers 3 to 9.
    const rlimit limit{count, count};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        throw Skip{std::string("setrlimit failed: ") + std::strerror(errno)};
    }
}

void HideConversionModules() {
    const char* const folders[] = {"/usr/lib/x86_64-linux-gnu/gconv",
                                   "/usr/lib/aarch64-linux-gnu/gconv", "/usr/lib64/gconv",
                                   "/usr/lib/gconv"};
    if (::geteuid() != 0) throw Skip{"hiding the conversion modules needs root"};
    if (::unshare(CLONE_NEWNS) != 0) {
        throw Skip{std::string("unshare failed: ") + std::strerror(errno)};
    }
    // Without this, a mount made below could spread to the parent namespace where the mounts are
    // shared.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        throw Skip{std::string("making mounts private failed: ") + std::strerror(errno)};
    }
    bool hidden = false;
    for (const char* folder : folders) {
        if (::access(folder, F_OK) != 0) continue;
        if (::mount("mobconv-empty", folder, "tmpfs", MS_RDONLY, "size=4k") != 0) {
            throw Skip{std::string("mounting over the modules failed: ") + std::strerror(errno)};
        }
        hidden = true;
    }
    // With nothing hidden, the program would still find its modules and the test would prove
    // nothing.
    if (!hidden) throw Skip{"no folder of conversion modules found"};
}

}  // namespace mobconv::reliability
