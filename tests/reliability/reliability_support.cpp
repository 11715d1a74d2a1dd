/*
 * Runs a job in a forked child and carries its result back to the test process, so that a changed
 * user, a file size limit or a private mount ends with the child. RunInChild forks, lets the child
 * call one of the preparing functions and then the job, and reads the child's report from a pipe
 * until its end. The preparing functions change the calling process for good and throw Skip when
 * the system refuses, which the child reports as a skipped test. The remaining functions supply
 * expected messages and repeatable input bytes.
 */
#include "reliability_support.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include "tests/support/expected_texts.h"

namespace mobconv::reliability {
namespace {

constexpr uid_t kNobody = 65534;

// The child's report travels through a pipe as length-prefixed strings.
void Send(int fd, std::string_view text) {
    // The length goes out in the machine's own byte order, which suits a reader forked from the
    // same process. "skip" travels as 12 bytes: 8 of length, then 4 of text.
    const std::uint64_t size = text.size();
    std::string packet(reinterpret_cast<const char*>(&size), sizeof size);
    packet.append(text);
    std::size_t done = 0;
    while (done < packet.size()) {
        const ssize_t n = ::write(fd, packet.data() + done, packet.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A broken report ends the child with a nonzero status, which RunInChild turns into an
        // abnormal end instead of trusting half a report.
        if (n <= 0) ::_exit(3);
        done += static_cast<std::size_t>(n);
    }
}

class Receiver {
  public:
    explicit Receiver(std::string data) : data_(std::move(data)) {}
    bool Next(std::string& text) {
        std::uint64_t size = 0;
        // pos_ never passes the end of data_, so this unsigned subtraction cannot wrap. A report
        // cut short gives false and leaves `text` as it was.
        if (data_.size() - pos_ < sizeof size) return false;
        std::memcpy(&size, data_.data() + pos_, sizeof size);
        pos_ += sizeof size;
        if (data_.size() - pos_ < size) return false;
        text = data_.substr(pos_, static_cast<std::size_t>(size));
        pos_ += static_cast<std::size_t>(size);
        return true;
    }

  private:
    std::string data_;
    std::size_t pos_ = 0;
};

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

// On a pipe the end comes only when every write end is closed, so RunInChild closes the parent's
// copy before calling this.
std::string ReadAll(int fd) {
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

std::string OpenFailure(const std::string& path, std::string_view systemText) {
    return test::FileOpenText(path, systemText);
}

std::string CreateFailure(const std::string& path, std::string_view systemText) {
    return test::FileCreateText(path, systemText);
}

// ストリームへの書き込みエラー
std::string WriteFailure() {
    return "\x83X\x83g\x83\x8A\x81[\x83\x80\x82\xD6\x82\xCC\x8F\x91\x82\xAB\x8D\x9E\x82\xDD"
           "\x83G\x83\x89\x81[";
}

std::string SystemText(int error) { return std::strerror(error); }

ChildRun RunInChild(const std::function<void()>& prepare, const std::function<void()>& job,
                    const std::string& snapshotFolder) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        try {
            prepare();
        } catch (const Skip& skip) {
            Send(fds[1], "skip");
            Send(fds[1], skip.reason);
            ::_exit(0);
        } catch (const std::exception& e) {
            Send(fds[1], "skip");
            Send(fds[1], std::string("preparing the child failed: ") + e.what());
            ::_exit(0);
        }
        const Outcome outcome = RunJob(job);
        Send(fds[1], "ran");
        Send(fds[1], outcome.failure);
        Send(fds[1], outcome.message);
        if (!snapshotFolder.empty()) {
            // Name and content go as a pair, in the order in which the parent reads them back.
            for (const auto& [name, bytes] : Snapshot(snapshotFolder)) {
                Send(fds[1], name);
                Send(fds[1], bytes);
            }
        }
        ::close(fds[1]);
        // No exit handlers: the parent's test state lives in this copy too.
        ::_exit(0);
    }
    ::close(fds[1]);
    // The pipe is drained before the wait: a report larger than the pipe's buffer would otherwise
    // block the child in write while the parent waits for its exit.
    Receiver report(ReadAll(fds[0]));
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    ChildRun run;
    std::string kind;
    // The number in the message is the raw wait status, not the exit code: a child that left with
    // 3 shows as 768 on Linux.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report.Next(kind)) {
        run.outcome.failure = "child ended abnormally, status " + std::to_string(status);
        return run;
    }
    if (kind == "skip") {
        run.skipped = true;
        report.Next(run.skipReason);
        return run;
    }
    report.Next(run.outcome.failure);
    report.Next(run.outcome.message);
    std::string name;
    std::string bytes;
    while (report.Next(name) && report.Next(bytes)) run.snapshot[name] = bytes;
    return run;
}

void BecomeUnprivileged() {
    if (::geteuid() != 0) return;
    // Groups go first and the user last, because after setuid the process no longer has the right
    // to change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        throw Skip{std::string("cannot become nobody: ") + std::strerror(errno)};
    }
    if (::geteuid() == 0) throw Skip{"still root after setuid"};
}

void LimitFileSize(std::size_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit drops along with the soft one, so an unprivileged process cannot raise it
    // again. The limit does not apply to pipes, so the report still gets through.
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw Skip{std::string("setrlimit failed: ") + std::strerror(errno)};
    }
}

void MountTinyFileSystem(const std::string& folder, std::size_t bytes) {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) {
            throw Skip{std::string("unshare failed: ") + std::strerror(errno)};
        }
    } else {
        // Without root, a user namespace of our own may still allow the mount.
        const uid_t uid = ::geteuid();
        // Both ids are read before unshare, since in the new namespace they show as the overflow
        // id until the maps are written.
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            throw Skip{std::string("unshare failed: ") + std::strerror(errno)};
        }
        // The kernel accepts a gid_map from an unprivileged process only after setgroups is
        // denied, so this line must precede it.
        WriteText("/proc/self/setgroups", "deny");
        // The fields are the id inside, the id outside and the count: "0 1000 1" lets user 1000
        // appear as root within the namespace.
        WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Where mounts are shared, a new one would spread to the parent's namespace; making the whole
    // tree private first keeps the tmpfs in the child.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        throw Skip{std::string("making mounts private failed: ") + std::strerror(errno)};
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("mobconv-tiny", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        throw Skip{std::string("mounting a tmpfs failed: ") + std::strerror(errno)};
    }
}

std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    // The distribution is over int because the standard does not allow a character type there. Its
    // algorithm is left to the library, so a seed repeats its bytes under the same standard
    // library, not necessarily under another.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(byte(random));
    return bytes;
}

}  // namespace mobconv::reliability
