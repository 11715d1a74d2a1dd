// mobconv-bench: times the three jobs end to end through mobconv-cli on
// generated data of several sizes and gives every figure as a ratio to three
// floors timed in the same run, alternating with the jobs, so that the
// figures carry over from one machine to another:
//
// - cat: reading the job's inputs (`cat` of them to /dev/null);
// - copy: copying the inputs into a folder and flushing the copies to disk
//   (copy_file_range, then fsync), the floor of a job that must read its
//   input and durably write as much;
// - save: a durable replace of outputs of the same names and sizes as the
//   job's, written from memory to a temporary file, flushed, renamed over
//   the old one, and the folder flushed.
//
// Every timed run is a child process started with fork/exec and reaped with
// wait4, which gives its wall time (steady clock, from before the fork to
// the reaping) and its peak resident set (ru_maxrss). Each figure is the best
// of N runs; the peak RSS is the largest of them.
//
// Each job is timed twice per size: into an emptied folder, and over the
// outputs of the previous run, which is what a user's every run after the
// first does (the save then replaces existing files); the floors likewise.
// Where the Windows build and wine are there, the same jobs run under wine
// too, beside the start-up of a run that does nothing.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_data.h"

namespace fs = std::filesystem;
using mobconv::bench::CountLabel;

namespace {

// Thread counts each job is timed at (`--threads LIST`, default
// default,1,2,all): each is passed on to mobconv-cli as `--threads N`;
// "default" (0) passes nothing and times the CLI's own choice.
constexpr int kCliDefaultThreads = 0;

int CpuCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

std::vector<std::string> CliThreadArgs(int threads) {
    if (threads == kCliDefaultThreads) return {};
    return {"--threads", std::to_string(threads)};
}

std::vector<int> DefaultThreadCounts() {
    std::vector<int> counts{kCliDefaultThreads, 1, 2, CpuCount()};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

std::string ThreadsLabel(int threads) {
    return threads == kCliDefaultThreads ? "default" : std::to_string(threads);
}

struct Options {
    std::vector<std::uint64_t> sizes{10000, 100000, 1000000};
    fs::path work = MOBCONV_BENCH_WORK_DIR;
    fs::path cli = MOBCONV_BENCH_CLI;
    fs::path gen = MOBCONV_BENCH_GEN;
    int runs = 3;
    double timeout = 120.0;
    std::uint64_t seed = 932;
    bool windows = true;
    fs::path windows_cli = MOBCONV_BENCH_WINDOWS_CLI;
    fs::path wine_prefix = MOBCONV_BENCH_WINE_PREFIX;
    std::vector<int> threads = DefaultThreadCounts();
};

constexpr std::string_view kUsage =
    "usage: mobconv-bench [--sizes LIST] [--runs N] [--timeout SECONDS] [--work DIR]\n"
    "                     [--cli PATH] [--gen PATH] [--seed N]\n"
    "                     [--windows-cli PATH] [--wine-prefix DIR] [--no-windows]\n"
    "  --sizes    record counts, comma-separated, with k or M (default 10k,100k,1M)\n"
    "  --runs     timed runs of each job and of each floor; the best counts (default 3)\n"
    "  --timeout  seconds after which a run is killed and shown as timeout (default 120)\n"
    "  --work     scratch folder for data and outputs (default: bench-data in the build folder)\n"
    "  --cli      the mobconv-cli to time (default: the one built beside this program)\n"
    "  --gen      the data generator (default: the one built beside this program)\n"
    "  --seed     seed of the generated data (default 932)\n"
    "  --windows-cli  the Windows build to time under wine (default: the windows preset's)\n"
    "  --wine-prefix  its wine prefix (default: the windows preset's)\n"
    "  --no-windows   time the Linux build only\n"
    "Prints Markdown tables on stdout and progress on stderr.\n";
constexpr std::string_view kThreadsUsage =
    "  --threads  thread counts to time each job at, comma-separated; all = every CPU,\n"
    "             default = the CLI's own choice (default default,1,2,all)\n";

void PrintUsage(std::FILE* to) {
    std::fputs(kUsage.data(), to);
    std::fputs(kThreadsUsage.data(), to);
}

[[noreturn]] void UsageError(const std::string& message) {
    std::fprintf(stderr, "mobconv-bench: %s\n", message.c_str());
    PrintUsage(stderr);
    std::exit(2);
}

template <typename T>
T ParseNumber(std::string_view name, std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit, so the end check turns away "3x",
    // which would otherwise pass as 3. A number too big for T comes back as an error.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        UsageError("bad value for " + std::string(name) + ": " + std::string(text));
    }
    return value;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            std::exit(0);
        }
        if (arg == "--no-windows") {
            options.windows = false;
            continue;
        }
        std::string_view value;
        const auto equals = arg.find('=');
        if (arg.starts_with("--") && equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            UsageError("missing value for " + std::string(arg));
        }
        if (arg == "--sizes") {
            options.sizes.clear();
            while (!value.empty()) {
                const auto comma = value.find(',');
                const auto item = value.substr(0, comma);
                const auto count = mobconv::bench::ParseCount(item);
                if (!count) UsageError("bad size: " + std::string(item));
                options.sizes.push_back(*count);
                value =
                    comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
            }
            if (options.sizes.empty()) UsageError("--sizes names no size");
            std::sort(options.sizes.begin(), options.sizes.end());
            options.sizes.erase(std::unique(options.sizes.begin(), options.sizes.end()),
                                options.sizes.end());
        } else if (arg == "--runs") {
            options.runs = ParseNumber<int>(arg, value);
            if (options.runs < 1) UsageError("--runs must be 1 or more");
        } else if (arg == "--timeout") {
            options.timeout = ParseNumber<double>(arg, value);
            if (!(options.timeout > 0.0)) UsageError("--timeout must be above 0");
        } else if (arg == "--work") {
            options.work = value;
        } else if (arg == "--cli") {
            options.cli = value;
        } else if (arg == "--gen") {
            options.gen = value;
        } else if (arg == "--seed") {
            options.seed = ParseNumber<std::uint64_t>(arg, value);
        } else if (arg == "--windows-cli") {
            options.windows_cli = value;
        } else if (arg == "--wine-prefix") {
            options.wine_prefix = value;
        } else if (arg == "--threads") {
            options.threads.clear();
            while (!value.empty()) {
                const auto comma = value.find(',');
                const auto item = value.substr(0, comma);
                const int count = item == "all"       ? CpuCount()
                                  : item == "default" ? kCliDefaultThreads
                                                      : ParseNumber<int>(arg, item);
                if (count < 1 && count != kCliDefaultThreads)
                    UsageError("bad thread count: " + std::string(item));
                options.threads.push_back(count);
                value =
                    comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
            }
            if (options.threads.empty()) UsageError("--threads names no count");
            std::sort(options.threads.begin(), options.threads.end());
            options.threads.erase(std::unique(options.threads.begin(), options.threads.end()),
                                  options.threads.end());
        } else {
            UsageError("unknown option " + std::string(arg));
        }
    }
    if (options.cli.empty()) UsageError("no mobconv-cli was built; name one with --cli");
    // The children run in the data folder, so relative paths must be made whole first.
    options.work = fs::absolute(options.work);
    if (options.cli.has_parent_path()) options.cli = fs::absolute(options.cli);
    if (options.gen.has_parent_path()) options.gen = fs::absolute(options.gen);
    options.windows_cli = fs::absolute(options.windows_cli);
    options.wine_prefix = fs::absolute(options.wine_prefix);
    return options;
}

// What one child process did.
struct Run {
    enum class Outcome { kOk, kFailed, kTimeout };
    Outcome outcome = Outcome::kOk;
    double seconds = 0.0;
    std::uint64_t peak_rss_bytes = 0;
    int exit_status = 0;
    std::string failure;  // how it ended, and the first line of its stderr
};

// The whole file, or the empty text when it can't be read. Calls the C
// library directly: GCC 12 warns falsely about the stream buffers of ifstream.
std::string ReadFile(const fs::path& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return text;
    std::array<char, 65536> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
        text.append(buffer.data(), got);
    std::fclose(file);
    return text;
}

std::string FirstLine(const fs::path& path) {
    const std::string text = ReadFile(path);
    // Without a line break the search gives npos and substr returns the whole text; an empty or
    // unreadable log gives an empty line.
    return text.substr(0, text.find_first_of("\r\n"));
}

// Runs argv[0] (looked up in PATH when it has no slash) in the folder cwd with
// stdin and stdout on /dev/null and stderr into stderr_path, and kills its
// process group when it outlives the timeout. SIGCHLD is blocked in this
// process (see main), so sigtimedwait can wait for the child with a deadline.
// The child has this process's environment, or env when it is not empty.
Run RunProcess(const std::vector<std::string>& args, const fs::path& cwd,
               const fs::path& stderr_path, double timeout,
               const std::vector<std::string>& env = {}) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const std::string cwd_text = cwd.string();
    const std::string stderr_text = stderr_path.string();

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setpgid(0, 0);
        const int null_fd = ::open("/dev/null", O_RDWR);
        const int err_fd = ::open(stderr_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null_fd < 0 || err_fd < 0 || ::chdir(cwd_text.c_str()) != 0) _exit(126);
        ::dup2(null_fd, STDIN_FILENO);
        ::dup2(null_fd, STDOUT_FILENO);
        ::dup2(err_fd, STDERR_FILENO);
        if (env.empty()) {
            ::execvp(argv[0], argv.data());
        } else {
            ::execvpe(argv[0], argv.data(), envp.data());
        }
        const std::string message =
            std::string("cannot run ") + argv[0] + ": " + std::strerror(errno) + "\n";
        if (::write(STDERR_FILENO, message.data(), message.size()) < 0) _exit(127);
        _exit(127);
    }
    ::setpgid(pid, pid);  // also here, so the kill below can't race the child's own call

    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(timeout));
    sigset_t child_set;
    sigemptyset(&child_set);
    sigaddset(&child_set, SIGCHLD);
    Run run;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ::kill(-pid, SIGKILL);
            while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
            }
            run.outcome = Run::Outcome::kTimeout;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        timespec wait_for{};
        wait_for.tv_sec = static_cast<time_t>(left.count() / 1000000000);
        wait_for.tv_nsec = static_cast<long>(left.count() % 1000000000);
        ::sigtimedwait(&child_set, nullptr, &wait_for);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peak_rss_bytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // KiB on Linux
    if (run.outcome == Run::Outcome::kTimeout) return run;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.outcome = Run::Outcome::kFailed;
        run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.failure = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                        : "signal " + std::to_string(WTERMSIG(status));
        const std::string line = FirstLine(stderr_path);
        if (!line.empty()) run.failure += ": " + line;
    }
    return run;
}

// Counts line feeds, so a last line without one is left out: "a\nb" gives 1. A file that can't be
// opened throws here, where ReadFile gives an empty text, since a count of 0 would spoil the
// rates.
std::uint64_t CountLines(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("cannot read " + path.string());
    std::vector<char> buffer(std::size_t{1} << 20);
    std::uint64_t lines = 0;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        lines += static_cast<std::uint64_t>(std::count(buffer.data(), buffer.data() + got, '\n'));
    }
    std::fclose(file);
    return lines;
}

// remove_all accepts a folder that isn't there, so a first run needs no special case. Everything
// under `dir` is lost; the callers pass only folders that the benchmark makes below its work
// folder.
void MakeEmptyFolder(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
}

// Makes the data set of one size, unless a complete one of the same count and
// seed is there already.
void EnsureData(const Options& options, std::uint64_t count, const fs::path& data) {
    const std::string marker = mobconv::bench::DataMarker(count, options.seed);
    // A missing marker reads as the empty text, which never equals the expected line, so the data
    // is then made again.
    if (ReadFile(data / mobconv::bench::kDataMarkerFile) == marker) {
        std::fprintf(stderr, "[%s] reusing the data in %s\n", CountLabel(count).c_str(),
                     data.c_str());
        return;
    }
    std::fprintf(stderr, "[%s] generating the data in %s\n", CountLabel(count).c_str(),
                 data.c_str());
    // The folder has to exist before the run, since the child changes into it, and emptying it
    // clears out files of another seed or of a broken-off generation. The log goes beside the
    // folder, not into it. The limit is a fixed hour, whatever --timeout says.
    MakeEmptyFolder(data);
    const Run run = RunProcess(
        {options.gen.string(), std::to_string(count), std::to_string(options.seed), data.string()},
        data, data.parent_path() / "gen.log", 3600.0);
    if (run.outcome != Run::Outcome::kOk) {
        throw std::runtime_error("data generation failed (" + run.failure + ")");
    }
}

// The copy floor: this program copies the inputs into a folder as cp does
// (copy_file_range, in the kernel), then flushes every copy to disk.
constexpr std::string_view kFloorCopy = "--floor-copy";
// The save floor: this program writes files of the names and sizes given
// into a folder as a durable save does (see FloorSave).
constexpr std::string_view kFloorSave = "--floor-save";

// Gives an absolute path however the program was called. The floor run needs that, as it starts in
// the data folder.
std::string SelfPath() { return fs::read_symlink("/proc/self/exe").string(); }

// The result becomes the exit status of the floor child, so 1 makes RunProcess report a failed
// run. The copies stay open after writing because fsync needs their descriptors; flushing starts
// once the last input has been copied.
int FloorCopy(const fs::path& folder, const std::vector<fs::path>& inputs) {
    std::vector<int> copies;
    for (const auto& input : inputs) {
        const int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
        const fs::path target = folder / input.filename();
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (in < 0 || out < 0) return 1;
        for (;;) {
            // With null offsets the call moves both file positions on, so each turn continues
            // where the last one stopped. It may copy less than the 1 GiB asked for; 0 means the
            // end of the input.
            const ssize_t got =
                ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
            if (got < 0) return 1;
            if (got == 0) break;
        }
        ::close(in);
        copies.push_back(out);
    }
    for (const int out : copies) {
        // A write error may show up only at this point, so a failed flush or close fails the whole
        // floor run.
        if (::fsync(out) != 0 || ::close(out) != 0) return 1;
    }
    return 0;
}

// Writes each file from memory to a temporary file beside it, flushes it,
// renames it over the file of that name (where one is there), and at the end
// flushes the folder: the least that replacing outputs of these sizes durably
// costs. The bytes come from one buffer of 1 MiB written again and again, so
// that the floor holds no cost of making its bytes; as the jobs' saves do,
// it asks the kernel every 8 MiB to start writing them, so that the final
// fsync has little left to wait for.
constexpr std::uint64_t kSaveWritebackEvery = std::uint64_t{8} << 20;

int FloorSave(const fs::path& folder, const std::vector<std::string>& names_and_sizes) {
    if (names_and_sizes.size() % 2 != 0) return 2;
    std::vector<char> buffer(std::size_t{1} << 20, 'x');
    for (std::size_t i = 0; i < names_and_sizes.size(); i += 2) {
        const fs::path target = folder / names_and_sizes[i];
        const fs::path temporary = folder / (names_and_sizes[i] + ".floor-tmp");
        std::uint64_t left = std::stoull(names_and_sizes[i + 1]);
        std::uint64_t written = 0;
        std::uint64_t started = 0;  // where the writeback asked for last ends
        const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) return 1;
        while (left > 0) {
            const std::size_t part =
                static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
            const ssize_t wrote = ::write(out, buffer.data(), part);
            if (wrote <= 0) return 1;
            left -= static_cast<std::uint64_t>(wrote);
            written += static_cast<std::uint64_t>(wrote);
            if (written - started >= kSaveWritebackEvery) {
                ::sync_file_range(out, static_cast<off_t>(started),
                                  static_cast<off_t>(written - started), SYNC_FILE_RANGE_WRITE);
                started = written;
            }
        }
        if (::fsync(out) != 0 || ::close(out) != 0) return 1;
        if (::rename(temporary.c_str(), target.c_str()) != 0) return 1;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) return 1;
    return 0;
}

// Limits of the performance work at 1M records: time over the copy floor,
// peak RSS over the input, and growth from 100k to 1M. The time limits are
// for the CLI's default thread count; the memory limits of convert and the
// survey are two and a half times what one thread needed before the jobs
// took threads, the name list's twice its input.
struct Target {
    double copy;
    double rss;
};
constexpr double kMaxGrowth = 11.0;
constexpr double kMaxWindowsOverLinux = 1.3;
// A UTF-8 twin's row is held to the targets of the job it twins.
Target TargetOf(std::string job) {
    constexpr std::string_view kTwin = "_utf8";
    if (job.ends_with(kTwin)) job.resize(job.size() - kTwin.size());
    if (job == "names") return {2.0, 2.0};
    if (job == "convert") return {1.1, 0.35};
    return {0.9, 0.45};
}

struct Job {
    std::string name;
    std::vector<std::string> inputs;         // files the job reads, relative to the data folder
    std::vector<std::string> record_inputs;  // the files whose lines count as its records
    std::vector<std::string> args;           // the mobconv-cli arguments before --dir
    bool needs_name_list;                    // mob_jp.txt put into DIR before each run
};

std::vector<Job> Jobs() {
    std::vector<std::string> survey_inputs{"mob_stat_db.txt"};
    for (const auto name : mobconv::bench::kSurveyFiles) {
        survey_inputs.push_back("database/" + std::string(name));
    }
    return {
        {"names", {"mob_names.txt"}, {"mob_names.txt"}, {"names", "mob_names.txt"}, false},
        {"convert",
         {"mob_stat_db.txt", "mob_jp.txt"},
         {"mob_stat_db.txt"},
         {"convert", "mob_stat_db.txt"},
         true},
        {"survey", survey_inputs, survey_inputs, {"survey", "mob_stat_db.txt", "database"}, false},
        // The same inputs saved as UTF-8: decoded on the job's threads.
        {"names_utf8",
         {"mob_names_utf8.txt"},
         {"mob_names_utf8.txt"},
         {"names", "mob_names_utf8.txt"},
         false},
        {"convert_utf8",
         {"mob_stat_db_utf8.txt", "mob_jp.txt"},
         {"mob_stat_db_utf8.txt"},
         {"convert", "mob_stat_db_utf8.txt"},
         true},
    };
}

std::string Fixed(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

double Megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / 1e6; }

// The machine in general terms only: its class, not which one it is.
std::string MachineLine() {
    std::string ram = "unknown";
    const std::string mem = ReadFile("/proc/meminfo");
    const auto at = mem.find("MemTotal:");
    std::uint64_t kib = 0;
    if (at != std::string::npos) {
        const auto digits = mem.find_first_of("0123456789", at);
        if (digits != std::string::npos)
            std::from_chars(mem.data() + digits, mem.data() + mem.size(), kib);
    }
    if (kib > 0) ram = Fixed(static_cast<double>(kib) / 1048576.0, 0) + " GiB";
    utsname uts{};
    ::uname(&uts);
    const std::time_t now = std::time(nullptr);
    std::array<char, 64> date{};
    std::strftime(date.data(), date.size(), "%Y-%m-%d", std::localtime(&now));
    return "Machine: " + std::to_string(CpuCount()) + " CPUs, " + ram + " RAM, " + uts.sysname +
           " on " + uts.machine + "; " + date.data();
}

// The best of the runs of one command, or how it failed.
struct Measure {
    bool skipped = false;
    bool ran = false;
    Run::Outcome outcome = Run::Outcome::kOk;
    double seconds = 0.0;
    std::uint64_t peak_rss_bytes = 0;
    std::string failure;
};

void Fold(Measure& m, const Run& run, bool first) {
    m.ran = true;
    m.peak_rss_bytes = std::max(m.peak_rss_bytes, run.peak_rss_bytes);
    if (run.outcome != Run::Outcome::kOk) {
        m.outcome = run.outcome;
        m.failure = run.failure;
        return;
    }
    if (first || run.seconds < m.seconds) m.seconds = run.seconds;
}

bool Good(const Measure& m) { return !m.skipped && m.outcome == Run::Outcome::kOk; }

// Where a run puts its outputs: an emptied folder, or the folder as the run
// before it left it, so that every output replaces an existing file.
enum class Outputs { kNew, kReplace };
constexpr std::array<Outputs, 2> kOutputs{Outputs::kNew, Outputs::kReplace};

const char* OutputsLabel(Outputs outputs) { return outputs == Outputs::kNew ? "new" : "replace"; }

struct Row {
    std::string job;
    std::uint64_t size = 0;
    Outputs outputs = Outputs::kNew;
    int threads = kCliDefaultThreads;
    std::uint64_t records = 0;
    std::uint64_t input_bytes = 0;
    std::uint64_t output_bytes = 0;  // what the job wrote, and the save floor writes
    Measure job_time;
    Measure cat_time;       // cat of the inputs to /dev/null
    Measure copy_time;      // the inputs copied and flushed
    Measure save_time;      // outputs of the same sizes saved durably
    Measure windows_time;   // the Windows build's job under wine
    Measure windows_start;  // wine starting it for --version only
    std::vector<std::string> notes;
};

// Callers first make sure that the measure is skipped or not kOk, since a good one would come out
// as "failed".
const char* OutcomeText(const Measure& m) {
    if (m.skipped) return "skipped";
    return m.outcome == Run::Outcome::kTimeout ? "timeout" : "failed";
}

// The Windows build under wine, when this machine has both.
struct Wine {
    bool usable = false;
    std::string skipped;           // why not, when not
    std::string version;           // what `wine --version` says
    std::vector<std::string> env;  // the environment of every wine run
    bool started_server = false;   // this run started the wine server, so it stops it
};

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path == nullptr ? "" : path;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const fs::path dir(rest.substr(0, colon));
        if (!dir.empty() && ::access((dir / name).c_str(), X_OK) == 0) return true;
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return false;
}

// This process's environment with the wine prefix, no wine debug output, no
// offer to download .NET or an HTML engine, and a Japanese locale, which
// gives the program code page 932 as a Japanese Windows does.
std::vector<std::string> WineEnvironment(const fs::path& prefix) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const std::string_view key = text.substr(0, text.find('='));
        if (key == "LANG" || key == "LANGUAGE" || key.starts_with("LC_") || key == "WINEPREFIX" ||
            key == "WINEDEBUG" || key == "WINEDLLOVERRIDES")
            continue;
        env.emplace_back(text);
    }
    env.push_back("WINEPREFIX=" + prefix.string());
    env.push_back("WINEDEBUG=-all");
    env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    env.push_back("LANG=ja_JP.UTF-8");
    return env;
}

// A folder as the Windows program is given it: on wine's drive Z:, which
// maps the whole Unix tree, as a full path.
std::string WinePath(const fs::path& path) {
    std::string text = "Z:" + path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// Now and then wine exits at once, silently and with a failure, before the
// program starts; only then is the run made once more.
Run RunUnderWine(const Wine& wine, const std::vector<std::string>& args, const fs::path& cwd,
                 const fs::path& stderr_path, double timeout) {
    std::vector<std::string> wine_args{"wine"};
    wine_args.insert(wine_args.end(), args.begin(), args.end());
    Run run = RunProcess(wine_args, cwd, stderr_path, timeout, wine.env);
    if (run.outcome == Run::Outcome::kFailed && ReadFile(stderr_path).empty())
        run = RunProcess(wine_args, cwd, stderr_path, timeout, wine.env);
    return run;
}

std::string CommandOutput(const char* command) {
    std::string text;
    if (std::FILE* pipe = ::popen(command, "r")) {
        std::array<char, 256> buffer{};
        std::size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), got);
        ::pclose(pipe);
    }
    return text.substr(0, text.find_first_of("\r\n"));
}

// Finds the Windows build and wine, keeps a wine server running for the
// prefix (a cold one would add its start to the first run) and makes one
// untimed run, or says why the Windows build is not timed.
Wine SetUpWine(const Options& options, const fs::path& scratch) {
    Wine wine;
    if (!options.windows) {
        wine.skipped = "not asked for (--no-windows)";
    } else if (!fs::exists(options.windows_cli)) {
        // Said without the path, since the tables name no place on this machine.
        wine.skipped = "no Windows build at the --windows-cli path (the windows preset builds it)";
    } else if (!OnPath("wine") || !OnPath("wineserver")) {
        wine.skipped = "wine is not installed";
    } else if (!fs::is_directory(options.wine_prefix)) {
        wine.skipped =
            "no wine prefix at the --wine-prefix path (scripts/setup-windows.sh makes it)";
    }
    if (!wine.skipped.empty()) return wine;
    wine.env = WineEnvironment(options.wine_prefix);
    fs::create_directories(scratch);
    // Exit status 2: a server already runs for this prefix, which serves as well.
    const Run server =
        RunProcess({"wineserver", "-p"}, scratch, scratch / "wineserver.log", 60.0, wine.env);
    if (server.outcome == Run::Outcome::kOk) {
        wine.started_server = true;
    } else if (server.exit_status != 2) {
        wine.skipped = "the wine server did not start (" + server.failure + ")";
        return wine;
    }
    const Run warm = RunUnderWine(wine, {options.windows_cli.string(), "--version"}, scratch,
                                  scratch / "wine-version.log", 60.0);
    if (warm.outcome != Run::Outcome::kOk) {
        wine.skipped = "the Windows build did not run under wine (" + warm.failure + ")";
        return wine;
    }
    wine.version = CommandOutput("wine --version 2>/dev/null");
    wine.usable = true;
    return wine;
}

void StopWine(const Wine& wine, const fs::path& scratch) {
    if (!wine.started_server) return;
    RunProcess({"wineserver", "-k"}, scratch, scratch / "wineserver.log", 60.0, wine.env);
}

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::FILE* first = std::fopen(a.c_str(), "rb");
    std::FILE* second = std::fopen(b.c_str(), "rb");
    bool same = first != nullptr && second != nullptr;
    std::vector<char> one(std::size_t{1} << 20);
    std::vector<char> two(one.size());
    while (same) {
        const std::size_t got = std::fread(one.data(), 1, one.size(), first);
        same = std::fread(two.data(), 1, two.size(), second) == got &&
               std::equal(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(got), two.begin());
        if (got == 0) break;
    }
    if (first != nullptr) std::fclose(first);
    if (second != nullptr) std::fclose(second);
    return same;
}

// The first file that one folder holds and the other lacks or holds with
// other bytes, or the empty text when both hold the same files.
std::string FirstDifference(const fs::path& one, const fs::path& other) {
    std::vector<std::string> names;
    for (const fs::path& dir : {one, other}) {
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const auto& name : names) {
        if (!SameBytes(one / name, other / name)) return name;
    }
    return {};
}

// The files a job wrote into its folder, by name and size: all there but
// the ones put there before it ran.
std::vector<std::pair<std::string, std::uint64_t>> OutputsIn(const fs::path& dir, const Job& job) {
    std::vector<std::pair<std::string, std::uint64_t>> outputs;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (job.needs_name_list && name == "mob_jp.txt") continue;
        if (entry.is_regular_file()) outputs.emplace_back(name, entry.file_size());
    }
    std::sort(outputs.begin(), outputs.end());
    return outputs;
}

// Times one job at one size: for each thread count, a row into emptied
// folders and a row over the previous run's outputs, each with its three
// floors and, where wine is usable, the Windows build. One untimed run
// first finds the names and sizes of the job's outputs, which the save
// floor then writes, and warms the page cache for every run after it. The
// rows alternate within each of the N rounds, so that a slower minute of a
// shared machine falls on all of them alike; a replace row follows its new
// row and finds in every folder what that one left there.
std::vector<Row> MeasureJob(const Options& options, const Wine& wine, const Job& job,
                            std::uint64_t size, const fs::path& base, bool skip,
                            bool skip_windows) {
    const fs::path data = base / "data";
    const fs::path out = base / ("out-" + job.name);
    const fs::path windows_out = base / ("out-" + job.name + "-windows");
    const fs::path copy = base / ("copy-" + job.name);
    const fs::path save = base / ("save-" + job.name);
    std::uint64_t input_bytes = 0;
    std::uint64_t records = 0;
    for (const auto& input : job.inputs) input_bytes += fs::file_size(data / input);
    for (const auto& input : job.record_inputs) records += CountLines(data / input);
    const bool windows = wine.usable && !skip_windows && !skip;
    std::vector<Row> rows;
    for (const int threads : options.threads) {
        for (const Outputs outputs : kOutputs) {
            Row row;
            row.job = job.name;
            row.size = size;
            row.outputs = outputs;
            row.threads = threads;
            row.records = records;
            row.input_bytes = input_bytes;
            row.job_time.skipped = row.cat_time.skipped = row.copy_time.skipped =
                row.save_time.skipped = skip;
            row.windows_time.skipped = row.windows_start.skipped = !windows;
            rows.push_back(std::move(row));
        }
    }
    if (skip) return rows;

    const auto job_args = [&](const std::string& cli, const std::string& dir, int threads) {
        std::vector<std::string> args{cli};
        args.insert(args.end(), job.args.begin(), job.args.end());
        args.push_back("--dir");
        args.push_back(dir);
        const auto thread_args = CliThreadArgs(threads);
        args.insert(args.end(), thread_args.begin(), thread_args.end());
        return args;
    };
    std::vector<std::string> cat_args{"cat"};
    for (const auto& input : job.inputs) cat_args.push_back((data / input).string());
    std::vector<std::string> copy_args{SelfPath(), std::string(kFloorCopy), copy.string()};
    for (const auto& input : job.inputs) copy_args.push_back((data / input).string());
    const std::vector<std::string> start_args{options.windows_cli.string(), "--version"};
    const auto prepare_out = [&](const fs::path& dir, Outputs outputs) {
        if (outputs == Outputs::kReplace) return;
        MakeEmptyFolder(dir);
        if (job.needs_name_list) fs::copy_file(data / "mob_jp.txt", dir / "mob_jp.txt");
    };

    const std::string label = CountLabel(size);
    prepare_out(out, Outputs::kNew);
    const Run first = RunProcess(job_args(options.cli.string(), out.string(), kCliDefaultThreads),
                                 data, base / (job.name + ".log"), options.timeout);
    std::vector<std::string> save_args{SelfPath(), std::string(kFloorSave), save.string()};
    std::uint64_t output_bytes = 0;
    for (const auto& [name, bytes] : OutputsIn(out, job)) {
        save_args.push_back(name);
        save_args.push_back(std::to_string(bytes));
        output_bytes += bytes;
    }
    for (Row& row : rows) row.output_bytes = output_bytes;
    std::fprintf(stderr, "[%s] %-7s untimed first run: %s, %.1f MB of outputs\n", label.c_str(),
                 job.name.c_str(),
                 first.outcome == Run::Outcome::kOk ? "ok" : first.failure.c_str(),
                 Megabytes(output_bytes));

    bool failed = false;
    bool windows_failed = !windows;
    for (int r = 0; r < options.runs && !failed; ++r) {
        for (Row& row : rows) {
            const bool fresh = row.outputs == Outputs::kNew;
            const Run cat_run = RunProcess(cat_args, data, base / "cat.log", options.timeout);
            Fold(row.cat_time, cat_run, r == 0);
            if (fresh) MakeEmptyFolder(copy);
            const Run copy_run = RunProcess(copy_args, data, base / "copy.log", options.timeout);
            Fold(row.copy_time, copy_run, r == 0);
            if (fresh) MakeEmptyFolder(save);
            const Run save_run = RunProcess(save_args, data, base / "save.log", options.timeout);
            Fold(row.save_time, save_run, r == 0);

            prepare_out(out, row.outputs);
            const Run job_run =
                RunProcess(job_args(options.cli.string(), out.string(), row.threads), data,
                           base / (job.name + ".log"), options.timeout);
            Fold(row.job_time, job_run, r == 0);
            std::string windows_text;
            if (!windows_failed) {
                prepare_out(windows_out, row.outputs);
                const Run windows_run = RunUnderWine(
                    wine,
                    job_args(options.windows_cli.string(), WinePath(windows_out), row.threads),
                    data, base / (job.name + "-windows.log"), options.timeout);
                Fold(row.windows_time, windows_run, r == 0);
                windows_failed = windows_run.outcome != Run::Outcome::kOk;
                windows_text = ", windows " + Fixed(windows_run.seconds, 3) + " s";
                if (windows_failed)
                    windows_text += std::string(" ") + OutcomeText(row.windows_time);
            }
            std::fprintf(stderr,
                         "[%s] %-7s %-7s %-7s run %d/%d: %s %.3f s, cat %.3f s, copy %.3f s, "
                         "save %.3f s%s\n",
                         label.c_str(), job.name.c_str(), OutputsLabel(row.outputs),
                         ThreadsLabel(row.threads).c_str(), r + 1, options.runs,
                         job_run.outcome == Run::Outcome::kOk ? "ok" : OutcomeText(row.job_time),
                         job_run.seconds, cat_run.seconds, copy_run.seconds, save_run.seconds,
                         windows_text.c_str());
            if (job_run.outcome != Run::Outcome::kOk) {
                failed = true;
                break;
            }
        }
        if (!windows_failed) {
            const Run start =
                RunUnderWine(wine, start_args, data, base / "wine-start.log", options.timeout);
            for (Row& row : rows) Fold(row.windows_start, start, r == 0);
            windows_failed = start.outcome != Run::Outcome::kOk;
        }
    }
    fs::remove_all(copy);
    fs::remove_all(save);
    // Rows after a failure in the same round never ran.
    for (Row& row : rows) {
        for (Measure* m : {&row.job_time, &row.cat_time, &row.copy_time, &row.save_time,
                           &row.windows_time, &row.windows_start}) {
            if (!m->ran) m->skipped = true;
        }
    }

    // The generator writes mob_jp.txt as the name list builder should: a
    // difference means one of the two has gone wrong.
    if ((job.name == "names" || job.name == "names_utf8") && !failed) {
        if (ReadFile(out / "mob_jp.txt") != ReadFile(data / "mob_jp.txt"))
            rows.front().notes.push_back("mob_jp.txt differs from the generated one");
    }
    // Both builds must write the same bytes; a timing of different work would mislead.
    if (windows && !windows_failed && !failed) {
        const std::string differs = FirstDifference(out, windows_out);
        if (!differs.empty())
            rows.front().notes.push_back("the Windows build's " + differs +
                                         " differs from the Linux build's");
    }
    return rows;
}

const Row* FindRow(const std::vector<Row>& rows, const std::string& job, std::uint64_t size,
                   Outputs outputs, int threads) {
    for (const auto& row : rows) {
        if (row.job == job && row.size == size && row.outputs == outputs && row.threads == threads)
            return &row;
    }
    return nullptr;
}

bool Measured(const Row* row) { return row != nullptr && Good(row->job_time); }

// The job's time over a floor's, or what kept either from being measured.
std::string Ratio(const Measure& job, const Measure& floor, int decimals = 2) {
    if (!Good(job)) return OutcomeText(job);
    if (!Good(floor)) return OutcomeText(floor);
    return Fixed(job.seconds / floor.seconds, decimals);
}

std::string Seconds(const Measure& m) { return Good(m) ? Fixed(m.seconds, 3) : OutcomeText(m); }

void PrintFootnotes(const std::vector<Row>& rows) {
    bool footnote = false;
    const auto note = [&footnote](const Row& row, const std::string& what,
                                  const std::string& text) {
        const std::string threads = row.threads == kCliDefaultThreads
                                        ? std::string()
                                        : ", threads " + ThreadsLabel(row.threads);
        std::printf("%s- %s%s, %s, %s%s: %s\n", footnote ? "" : "\n", row.job.c_str(), what.c_str(),
                    CountLabel(row.size).c_str(), OutputsLabel(row.outputs), threads.c_str(),
                    text.c_str());
        footnote = true;
    };
    for (const auto& row : rows) {
        const std::array<std::pair<const Measure*, const char*>, 6> measures{{
            {&row.job_time, ""},
            {&row.cat_time, " (cat)"},
            {&row.copy_time, " (copy)"},
            {&row.save_time, " (save)"},
            {&row.windows_time, " (Windows)"},
            {&row.windows_start, " (wine start-up)"},
        }};
        for (const auto& [m, what] : measures) {
            if (!m->failure.empty()) note(row, what, m->failure);
        }
        for (const auto& text : row.notes) note(row, "", text);
        if (row.job_time.skipped)
            note(row, "", "skipped, since a run before it timed out or failed");
    }
}

// The job's time over each floor, then its memory over its input; the
// seconds last, for reading a single run.
void PrintMainTable(const std::vector<Row>& rows) {
    std::printf(
        "| Job | Size | Output | Threads | Records | Input MB | Output MB | Job / cat "
        "| Job / copy | Job / save | Peak RSS / input | Job s | cat s | copy s | save s "
        "| Peak RSS MB |\n");
    std::printf("|---|---|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    for (const auto& row : rows) {
        const Measure& j = row.job_time;
        const double rss_mb = Megabytes(j.peak_rss_bytes);
        const bool rss = Good(j) && row.input_bytes > 0;
        std::printf(
            "| %s | %s | %s | %s | %llu | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s "
            "|\n",
            row.job.c_str(), CountLabel(row.size).c_str(), OutputsLabel(row.outputs),
            ThreadsLabel(row.threads).c_str(), static_cast<unsigned long long>(row.records),
            Fixed(Megabytes(row.input_bytes), 1).c_str(),
            Fixed(Megabytes(row.output_bytes), 1).c_str(), Ratio(j, row.cat_time, 1).c_str(),
            Ratio(j, row.copy_time).c_str(), Ratio(j, row.save_time).c_str(),
            rss ? Fixed(rss_mb / Megabytes(row.input_bytes), 2).c_str() : "", Seconds(j).c_str(),
            Seconds(row.cat_time).c_str(), Seconds(row.copy_time).c_str(),
            Seconds(row.save_time).c_str(), Good(j) ? Fixed(rss_mb, 1).c_str() : "");
    }
    PrintFootnotes(rows);
}

// What replacing existing outputs costs over writing them into an emptied
// folder, for the job and for the floors that write: each replace row's time
// over its new row's.
void PrintReplaceTable(const std::vector<Row>& rows) {
    std::printf(
        "\n| Job | Size | Threads | Job replace / new | copy replace / new "
        "| save replace / new |\n");
    std::printf("|---|---|---|--:|--:|--:|\n");
    for (const auto& fresh : rows) {
        if (fresh.outputs != Outputs::kNew) continue;
        const Row* replace = FindRow(rows, fresh.job, fresh.size, Outputs::kReplace, fresh.threads);
        if (replace == nullptr) continue;
        std::printf("| %s | %s | %s | %s | %s | %s |\n", fresh.job.c_str(),
                    CountLabel(fresh.size).c_str(), ThreadsLabel(fresh.threads).c_str(),
                    Ratio(replace->job_time, fresh.job_time).c_str(),
                    Ratio(replace->copy_time, fresh.copy_time).c_str(),
                    Ratio(replace->save_time, fresh.save_time).c_str());
    }
}

// Linearity: the time of each size against the next smaller one.
void PrintGrowthTable(const Options& options, const std::vector<Row>& rows) {
    if (options.sizes.size() < 2) return;
    std::printf("\n| Job | Output | Threads | Sizes | Records × | Time × |\n");
    std::printf("|---|---|---|---|--:|--:|\n");
    for (const auto& job : Jobs()) {
        for (const int threads : options.threads) {
            for (const Outputs outputs : kOutputs) {
                for (std::size_t s = 1; s < options.sizes.size(); ++s) {
                    const Row* small =
                        FindRow(rows, job.name, options.sizes[s - 1], outputs, threads);
                    const Row* large = FindRow(rows, job.name, options.sizes[s], outputs, threads);
                    if (small == nullptr || large == nullptr) continue;
                    const std::string sizes =
                        CountLabel(large->size) + " / " + CountLabel(small->size);
                    const std::string records = Fixed(
                        static_cast<double>(large->records) / static_cast<double>(small->records),
                        1);
                    const std::string times =
                        Measured(small) && Measured(large)
                            ? Fixed(large->job_time.seconds / small->job_time.seconds, 1)
                            : std::string(Measured(small) ? OutcomeText(large->job_time)
                                                          : OutcomeText(small->job_time));
                    std::printf("| %s | %s | %s | %s | %s | %s |\n", job.name.c_str(),
                                OutputsLabel(outputs), ThreadsLabel(threads).c_str(), sizes.c_str(),
                                records.c_str(), times.c_str());
                }
            }
        }
    }
}

std::string Check(double value, double limit) {
    return std::string(value <= limit ? " ok" : " MISSED") + " (<= " + Fixed(limit, 1) + ")";
}

// The targets of the performance work, where this run measured them.
void PrintTargets(const Options& options, const std::vector<Row>& rows) {
    std::printf("\nTargets:\n");
    const std::uint64_t big = 1000000;
    const std::uint64_t mid = 100000;
    for (const auto& job : Jobs()) {
        for (const int threads : options.threads) {
            for (const Outputs outputs : kOutputs) {
                const Row* large = FindRow(rows, job.name, big, outputs, threads);
                const Row* small = FindRow(rows, job.name, mid, outputs, threads);
                const Target target = TargetOf(job.name);
                std::string line = "- " + job.name + ", " + OutputsLabel(outputs);
                if (threads != kCliDefaultThreads) line += ", threads " + ThreadsLabel(threads);
                line += ": ";
                if (Measured(large) && Measured(small)) {
                    const double ratio = large->job_time.seconds / small->job_time.seconds;
                    line +=
                        "time(1M)/time(100k) " + Fixed(ratio, 1) + Check(ratio, kMaxGrowth) + "; ";
                } else {
                    line += "linearity not measured (needs 100k and 1M); ";
                }
                if (Measured(large) && Good(large->copy_time)) {
                    const double ratio = large->job_time.seconds / large->copy_time.seconds;
                    const double rss = static_cast<double>(large->job_time.peak_rss_bytes) /
                                       static_cast<double>(large->input_bytes);
                    line += "at 1M " + Fixed(ratio, 2) + "x copy" + Check(ratio, target.copy) +
                            ", peak RSS " + Fixed(rss, 2) + "x input" + Check(rss, target.rss);
                } else {
                    line += "1M not measured";
                }
                if (Measured(large) && Good(large->windows_time)) {
                    const double ratio = large->windows_time.seconds / large->job_time.seconds;
                    line += "; Windows under wine " + Fixed(ratio, 2) + "x Linux" +
                            Check(ratio, kMaxWindowsOverLinux);
                }
                std::printf("%s\n", line.c_str());
            }
        }
    }
}

// The Windows build under wine against the Linux build, run for run, and
// against the copy floor of the same row. Wine's start-up is the best time
// of `mobconv-cli.exe --version`, once per round; the job's own time under
// wine is its time less that.
void PrintWindowsTable(const Options& options, const Wine& wine, const std::vector<Row>& rows) {
    std::printf("\nWindows build under wine: ");
    if (!wine.usable) {
        std::printf("skipped, %s.\n", wine.skipped.c_str());
        return;
    }
    std::printf("%s, LANG=ja_JP.UTF-8, wine server kept running; best of %d.\n\n",
                wine.version.c_str(), options.runs);
    std::printf(
        "| Job | Size | Output | Threads | Windows / Linux | (Windows − start) / Linux "
        "| Windows / copy | Wine start / copy | Linux s | Windows s | Wine start s |\n");
    std::printf("|---|---|---|---|--:|--:|--:|--:|--:|--:|--:|\n");
    for (const auto& row : rows) {
        const Measure& linux_time = row.job_time;
        const Measure& windows_time = row.windows_time;
        std::string own = OutcomeText(windows_time);
        if (Good(windows_time) && !Good(row.windows_start)) own = OutcomeText(row.windows_start);
        if (Good(windows_time) && Good(row.windows_start) && Good(linux_time)) {
            own = Fixed((windows_time.seconds - row.windows_start.seconds) / linux_time.seconds, 2);
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", row.job.c_str(),
                    CountLabel(row.size).c_str(), OutputsLabel(row.outputs),
                    ThreadsLabel(row.threads).c_str(), Ratio(windows_time, linux_time).c_str(),
                    own.c_str(), Ratio(windows_time, row.copy_time).c_str(),
                    Ratio(row.windows_start, row.copy_time).c_str(), Seconds(linux_time).c_str(),
                    Seconds(windows_time).c_str(), Seconds(row.windows_start).c_str());
    }
}

void PrintTables(const Options& options, const Wine& wine, const std::vector<Row>& rows) {
    std::printf("%s\n\n", MachineLine().c_str());
    std::printf(
        "Best of %d runs; timeout %g s; seed %llu. MB = 10^6 bytes. Output: new = into an "
        "emptied folder, replace = over the previous run's outputs. Floors, timed alternating "
        "with the jobs: cat = cat of the inputs to /dev/null; copy = the inputs copied and "
        "flushed (fsync); save = files of the sizes of the job's outputs written from memory, "
        "flushed and renamed over the old ones, and the folder flushed.\n\n",
        options.runs, options.timeout, static_cast<unsigned long long>(options.seed));
    PrintMainTable(rows);
    PrintReplaceTable(rows);
    PrintGrowthTable(options, rows);
    PrintTargets(options, rows);
    PrintWindowsTable(options, wine, rows);
}

int RunBenchmark(const Options& options) {
    if (options.cli.has_parent_path() && !fs::exists(options.cli))
        throw std::runtime_error("no mobconv-cli at " + options.cli.string());
    fs::create_directories(options.work);
    const Wine wine = SetUpWine(options, options.work / "wine");
    if (!wine.usable) std::fprintf(stderr, "Windows build not timed: %s\n", wine.skipped.c_str());
    std::vector<Row> rows;
    std::vector<std::string> stopped;          // jobs that timed out or failed at a smaller size
    std::vector<std::string> windows_stopped;  // likewise under wine
    const auto in = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    try {
        for (const std::uint64_t size : options.sizes) {
            const fs::path base = options.work / CountLabel(size);
            fs::create_directories(base);
            EnsureData(options, size, base / "data");
            for (const auto& job : Jobs()) {
                const bool skip = in(stopped, job.name);
                std::vector<Row> measured =
                    MeasureJob(options, wine, job, size, base, skip, in(windows_stopped, job.name));
                for (auto& row : measured) {
                    if (!skip && !Good(row.job_time) && !in(stopped, job.name))
                        stopped.push_back(job.name);
                    if (!row.windows_time.skipped && !Good(row.windows_time) &&
                        !in(windows_stopped, job.name))
                        windows_stopped.push_back(job.name);
                    rows.push_back(std::move(row));
                }
            }
        }
    } catch (...) {
        StopWine(wine, options.work / "wine");
        throw;
    }
    StopWine(wine, options.work / "wine");
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const auto order = [](const std::string& job) {
            return job == "names"          ? 0
                   : job == "names_utf8"   ? 1
                   : job == "convert"      ? 2
                   : job == "convert_utf8" ? 3
                                           : 4;
        };
        return order(a.job) != order(b.job) ? order(a.job) < order(b.job) : a.size < b.size;
    });
    PrintTables(options, wine, rows);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && argv[1] == kFloorCopy) {
        return FloorCopy(argv[2], std::vector<fs::path>(argv + 3, argv + argc));
    }
    if (argc >= 3 && argv[1] == kFloorSave) {
        return FloorSave(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    const Options options = ParseOptions(argc, argv);
    // Held pending rather than delivered, so that RunProcess can wait for a
    // child with a deadline (sigtimedwait) instead of polling.
    sigset_t child_set;
    sigemptyset(&child_set);
    sigaddset(&child_set, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child_set, nullptr);
    try {
        return RunBenchmark(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobconv-bench: %s\n", e.what());
        return 1;
    }
}
