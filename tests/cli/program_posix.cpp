/*
 * Starts the built program as a child with a controlled environment and working folder, and
 * returns its exit status and everything it wrote. The arguments and environment are laid out
 * first, then the child is forked with stdout and stderr on two pipes. The parent closes its own
 * write ends before it drains the pipes, as they would otherwise never reach their end, and reaps
 * the child only afterwards.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "tests/cli/program.h"

extern char** environ;

namespace mobconv::test {
namespace {

// "LANG=" does not cover LANGUAGE, which therefore has its own test. MOBCONV_LANG goes too,
// because it would override the locale that a test asks for.
bool IsLocaleVariable(std::string_view entry) {
    return entry.starts_with("LC_") || entry.starts_with("LANG=") ||
           entry.starts_with("LANGUAGE=") || entry.starts_with("MOBCONV_LANG=");
}

// Reads both pipes to their ends at once, so that neither child stream can
// fill up and block the child while the other is being read.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a pipe closed with nothing left in it may report
            // only POLLHUP, and the read then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the finished pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

RunResult RunCli(const std::vector<std::string>& args, const std::string& cwd,
                 const RunOptions& options) {
    // Everything the child needs is made before fork, which it must not allocate after.
    std::vector<std::string> argStore{MOBCONV_CLI_PATH};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argStore) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!IsLocaleVariable(*entry)) envStore.emplace_back(*entry);
    }
    if (!options.locale.empty()) envStore.push_back("LC_ALL=" + options.locale);
    envStore.insert(envStore.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    for (auto& entry : envStore) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    // The pipe ends close themselves at exec, while the copies that dup2 makes do not carry the
    // flag and stay open as the child's streams.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return {};
    }
    if (pid == 0) {
        if (options.fileSizeLimit != 0) {
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
        }
        // The folder changes before execve, so a relative MOBCONV_CLI_PATH would be looked up from
        // `cwd`.
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    RunResult result;
    Drain(outPipe[0], errPipe[0], result.out, result.err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by SIGKILL, signal 9, gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.rawOut = result.out;
    result.rawErr = result.err;
    return result;
}

}  // namespace mobconv::test
