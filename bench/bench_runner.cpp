// mobconv-bench: times the three jobs end to end through mobconv-cli on
// generated data of several sizes, and in the same run a plain copy (cp) of
// the same input bytes, and the floor of a job that must read its input and
// durably replace its output (copy the inputs, then fsync the copy), and
// prints the figures as Markdown tables.
//
// Every timed run is a child process started with fork/exec and reaped with
// wait4, which gives its wall time (steady clock, from before the fork to
// the reaping) and its peak resident set (ru_maxrss). Each figure is the best
// of N runs; the peak RSS is the largest of them.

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

// RunBenchmark goes through the sizes from the smallest up, makes or reuses the data of each, and
// has MeasureJob run cp, the floor copy and the job as children through RunProcess. Fold condenses
// the runs of one command into a Measure, and PrintTables turns the collected rows into figures,
// footnotes, growth and targets. The rising order matters, because a job that fails at one size is
// skipped at the larger ones. SIGCHLD has to be blocked before the first child starts. The program
// also starts itself: with --floor-copy as its first argument it does just the floor copy and
// exits.
struct Options {
    std::vector<std::uint64_t> sizes{10000, 100000, 1000000};
    fs::path work = MOBCONV_BENCH_WORK_DIR;
    fs::path cli = MOBCONV_BENCH_CLI;
    fs::path gen = MOBCONV_BENCH_GEN;
    int runs = 3;
    double timeout = 120.0;
    std::uint64_t seed = 932;
};

constexpr std::string_view kUsage =
    "usage: mobconv-bench [--sizes LIST] [--runs N] [--timeout SECONDS] [--work DIR]\n"
    "                     [--cli PATH] [--gen PATH] [--seed N]\n"
    "  --sizes    record counts, comma-separated, with k or M (default 10k,100k,1M)\n"
    "  --runs     timed runs of each job and of each copy; the best counts (default 3)\n"
    "  --timeout  seconds after which a run is killed and shown as timeout (default 120)\n"
    "  --work     scratch folder for data and outputs (default: bench-data in the build folder)\n"
    "  --cli      the mobconv-cli to time (default: the one built beside this program)\n"
    "  --gen      the data generator (default: the one built beside this program)\n"
    "  --seed     seed of the generated data (default 932)\n"
    "Prints Markdown tables on stdout and progress on stderr.\n";

// Ends the program with status 2, which sets a bad command line apart from the 1 that main returns
// when the benchmark throws. Since it doesn't return, callers go on as if the value were good.
[[noreturn]] void UsageError(const std::string& message) {
    std::fprintf(stderr, "mobconv-bench: %s\n%s", message.c_str(), kUsage.data());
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
            std::fputs(kUsage.data(), stdout);
            std::exit(0);
        }
        std::string_view value;
        const auto equals = arg.find('=');
        // Both "--runs=5" and "--runs 5" are taken. The cut is at the first equals sign, so
        // "--work=a=b" keeps "a=b" as its value.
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
            // Takes one item per turn, up to the next comma. An empty item at the front or in the
            // middle fails in ParseCount, while "10k," passes, since nothing is left after its
            // comma and the loop ends.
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
            // "1M,10k,10k" becomes 10000, 1000000. RunBenchmark needs the rising order to skip
            // larger sizes after a failure, and the growth table compares neighbours in this list.
            std::sort(options.sizes.begin(), options.sizes.end());
            options.sizes.erase(std::unique(options.sizes.begin(), options.sizes.end()),
                                options.sizes.end());
        } else if (arg == "--runs") {
            options.runs = ParseNumber<int>(arg, value);
            if (options.runs < 1) UsageError("--runs must be 1 or more");
        } else if (arg == "--timeout") {
            options.timeout = ParseNumber<double>(arg, value);
            // Written as a negation so that NaN, which from_chars can parse and which is not above
            // 0 either, is refused too.
            if (!(options.timeout > 0.0)) UsageError("--timeout must be above 0");
        } else if (arg == "--work") {
            options.work = value;
        } else if (arg == "--cli") {
            options.cli = value;
        } else if (arg == "--gen") {
            options.gen = value;
        } else if (arg == "--seed") {
            options.seed = ParseNumber<std::uint64_t>(arg, value);
        } else {
            UsageError("unknown option " + std::string(arg));
        }
    }
    if (options.cli.empty()) UsageError("no mobconv-cli was built; name one with --cli");
    // The children run in the data folder, so relative paths must be made whole first.
    options.work = fs::absolute(options.work);
    // A bare name such as "mobconv-cli" has no parent path and stays as it is, so that execvp
    // looks it up in PATH.
    if (options.cli.has_parent_path()) options.cli = fs::absolute(options.cli);
    if (options.gen.has_parent_path()) options.gen = fs::absolute(options.gen);
    return options;
}

// What one child process did.
struct Run {
    // kFailed covers both a non-zero exit status and death by a signal. kTimeout is set only when
    // RunProcess itself killed the child, and `failure` stays empty then.
    enum class Outcome { kOk, kFailed, kTimeout };
    Outcome outcome = Outcome::kOk;
    double seconds = 0.0;
    std::uint64_t peak_rss_bytes = 0;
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
Run RunProcess(const std::vector<std::string>& args, const fs::path& cwd,
               const fs::path& stderr_path, double timeout) {
    std::vector<char*> argv;
    // execvp wants non-const pointers but leaves the texts unchanged. They point into `args`,
    // which must stay as it is until the exec.
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string cwd_text = cwd.string();
    const std::string stderr_text = stderr_path.string();

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        // The signal mask survives an exec, so the block on SIGCHLD set in main is lifted here, or
        // the timed program would start with it.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setpgid(0, 0);
        const int null_fd = ::open("/dev/null", O_RDWR);
        const int err_fd = ::open(stderr_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and the flushing of stdio buffers inherited from the
        // parent, which could write pending output twice. Status 126 means that the set-up failed,
        // 127 that the program couldn't be started.
        if (null_fd < 0 || err_fd < 0 || ::chdir(cwd_text.c_str()) != 0) _exit(126);
        ::dup2(null_fd, STDIN_FILENO);
        ::dup2(null_fd, STDOUT_FILENO);
        ::dup2(err_fd, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        // Reached only when execvp fails. Stderr is the log by now, so the parent reads this text
        // back through FirstLine and reports, for example, "exit status 127: cannot run cp: No
        // such file or directory".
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
        // WNOHANG makes this a mere check; the waiting is done by sigtimedwait below. A child that
        // ends between the two calls leaves its blocked SIGCHLD pending, so sigtimedwait returns
        // at once. A signal left over from an earlier child just costs one more turn, as only
        // wait4 decides whether this child has ended.
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
        }
        const auto now = std::chrono::steady_clock::now();
        // The negative pid addresses the whole process group, so helpers started by the child and
        // still in its group die with it. The blocking wait4 then reaps the child, which would
        // otherwise stay a zombie, and fills in its usage.
        if (now >= deadline) {
            ::kill(-pid, SIGKILL);
            while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
            }
            run.outcome = Run::Outcome::kTimeout;
            break;
        }
        // timespec wants whole seconds and the rest apart: 1.5 s left is 1500000000 ns, which
        // splits into 1 s and 500000000 ns. The remainder is worked out afresh each turn, so early
        // wake-ups don't push the deadline back.
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        timespec wait_for{};
        wait_for.tv_sec = static_cast<time_t>(left.count() / 1000000000);
        wait_for.tv_nsec = static_cast<long>(left.count() % 1000000000);
        ::sigtimedwait(&child_set, nullptr, &wait_for);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peak_rss_bytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // KiB on Linux
    // Without this return the killed child would be taken for a failure by signal 9 and lose its
    // timeout outcome.
    if (run.outcome == Run::Outcome::kTimeout) return run;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.outcome = Run::Outcome::kFailed;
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

// The floor run: this program copies the inputs into a folder as cp does
// (copy_file_range, in the kernel), then flushes every copy to disk.
constexpr std::string_view kFloorCopy = "--floor-copy";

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

// Limits of the performance work at 1M records: time over the floor, peak
// RSS over the input, and growth from 100k to 1M.
struct Target {
    double floor;
    double rss;
};
// Ten times the size may take at most eleven times as long, which leaves a tenth above strict
// proportion.
constexpr double kMaxGrowth = 11.0;
// The last line serves every other name, which among the entries of Jobs is only survey.
Target TargetOf(const std::string& job) {
    if (job == "names") return {4.0, 3.0};
    if (job == "convert") return {2.0, 0.5};
    return {1.5, 0.5};
}

struct Job {
    std::string name;
    std::vector<std::string> inputs;         // files the job reads, relative to the data folder
    std::vector<std::string> record_inputs;  // the files whose lines count as its records
    std::vector<std::string> args;           // the mobconv-cli arguments before --dir
    bool needs_name_list;                    // mob_jp.txt put into DIR before each run
};

// The names are also keys: TargetOf, the sorting in RunBenchmark and the mob_jp.txt check in
// MeasureJob compare against them, so a renamed or added job needs a look at those places too.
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
    };
}

// The best of the runs of one command, or how it failed.
struct Measure {
    // Set when the job already failed at a smaller size. `outcome` stays kOk then, so readers have
    // to test both.
    bool skipped = false;
    Run::Outcome outcome = Run::Outcome::kOk;
    double seconds = 0.0;
    std::uint64_t peak_rss_bytes = 0;
    std::string failure;
};

// The peak takes in failed and killed runs, but their time is left out. A failure sticks: a later
// good run doesn't set the outcome back to kOk. `first` is needed because `seconds` starts at 0.0,
// which no measured time would undercut.
void Fold(Measure& m, const Run& run, bool first) {
    m.peak_rss_bytes = std::max(m.peak_rss_bytes, run.peak_rss_bytes);
    if (run.outcome != Run::Outcome::kOk) {
        m.outcome = run.outcome;
        m.failure = run.failure;
        return;
    }
    if (first || run.seconds < m.seconds) m.seconds = run.seconds;
}

struct Row {
    std::string job;
    std::uint64_t size = 0;
    std::uint64_t records = 0;
    std::uint64_t input_bytes = 0;
    Measure job_time;
    Measure copy_time;
    Measure floor_time;
    std::string note;
};

// Callers first make sure that the measure is skipped or not kOk, since a good one would come out
// as "failed".
const char* OutcomeText(const Measure& m) {
    if (m.skipped) return "skipped";
    return m.outcome == Run::Outcome::kTimeout ? "timeout" : "failed";
}

Row MeasureJob(const Options& options, const Job& job, std::uint64_t size, const fs::path& base,
               bool skip) {
    const fs::path data = base / "data";
    const fs::path out = base / ("out-" + job.name);
    const fs::path copy = base / ("copy-" + job.name);
    Row row;
    row.job = job.name;
    row.size = size;
    // Filled in before the skip test, so that a skipped job still gets a table line with its
    // records and input size.
    for (const auto& input : job.inputs) row.input_bytes += fs::file_size(data / input);
    for (const auto& input : job.record_inputs) row.records += CountLines(data / input);
    if (skip) {
        row.job_time.skipped = row.copy_time.skipped = row.floor_time.skipped = true;
        return row;
    }

    // The job runs in the data folder, so its inputs are relative names and only the output folder
    // is absolute, as in "mobconv-cli convert mob_stat_db.txt --dir BASE/out-convert".
    std::vector<std::string> job_args{options.cli.string()};
    job_args.insert(job_args.end(), job.args.begin(), job.args.end());
    job_args.push_back("--dir");
    job_args.push_back(out.string());
    std::vector<std::string> copy_args{"cp"};
    for (const auto& input : job.inputs) copy_args.push_back((data / input).string());
    // The slash at the end makes cp insist on a folder. Without it, a single input would be copied
    // to a plain file of that name if the folder were missing.
    copy_args.push_back(copy.string() + "/");
    std::vector<std::string> floor_args{SelfPath(), std::string(kFloorCopy), copy.string()};
    for (const auto& input : job.inputs) floor_args.push_back((data / input).string());

    // Each round times all three commands in turn, so that a slow spell of the machine is less
    // likely to hit just one of them.
    for (int r = 0; r < options.runs; ++r) {
        const std::string label = CountLabel(size);
        // Emptied before cp and again before the floor copy, so that both create new files instead
        // of overwriting. The clock starts only in RunProcess, so the clearing isn't timed.
        MakeEmptyFolder(copy);
        const Run copy_run = RunProcess(copy_args, data, base / "copy.log", options.timeout);
        Fold(row.copy_time, copy_run, r == 0);
        MakeEmptyFolder(copy);
        const Run floor_run = RunProcess(floor_args, data, base / "floor.log", options.timeout);
        Fold(row.floor_time, floor_run, r == 0);

        MakeEmptyFolder(out);
        // Has to follow the emptying of the folder, which would delete it, and comes before the
        // clock starts, so the copying isn't charged to the job.
        if (job.needs_name_list) fs::copy_file(data / "mob_jp.txt", out / "mob_jp.txt");
        const Run job_run = RunProcess(job_args, data, base / (job.name + ".log"), options.timeout);
        Fold(row.job_time, job_run, r == 0);
        std::fprintf(stderr, "[%s] %-7s run %d/%d: %s %.3f s, cp %.3f s, floor %.3f s\n",
                     label.c_str(), job.name.c_str(), r + 1, options.runs,
                     job_run.outcome == Run::Outcome::kOk ? "ok" : OutcomeText(row.job_time),
                     job_run.seconds, copy_run.seconds, floor_run.seconds);
        // More rounds couldn't help, as Fold keeps the failure. A failed cp or floor run doesn't
        // end the rounds.
        if (job_run.outcome != Run::Outcome::kOk) break;
    }
    fs::remove_all(copy);

    // The generator writes mob_jp.txt as the name list builder should: a
    // difference means one of the two has gone wrong.
    if (job.name == "names" && row.job_time.outcome == Run::Outcome::kOk) {
        if (ReadFile(out / "mob_jp.txt") != ReadFile(data / "mob_jp.txt"))
            row.note = "mob_jp.txt differs from the generated one";
    }
    return row;
}

std::string Fixed(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

// Three significant figures at most, for rates that span many powers of ten.
std::string Rate(double value) {
    // The decimal goes once three digits stand before the point: 1234567 gives "1.2M", 123456
    // gives "123k" and 12345 gives "12.3k".
    if (value >= 1e6) return Fixed(value / 1e6, value >= 1e8 ? 0 : 1) + "M";
    if (value >= 1e3) return Fixed(value / 1e3, value >= 1e5 ? 0 : 1) + "k";
    return Fixed(value, 0);
}

double Megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / 1e6; }

std::string MachineLine() {
    // The value after "KEY<blanks>:" on the first line that starts with KEY.
    const auto field = [](const std::string& text, std::string_view key) -> std::string {
        std::size_t at = 0;
        while (at < text.size()) {
            // A last line without a line feed gives npos, which min turns into the end of the
            // text; `at` then passes the size and the loop ends.
            const auto end = std::min(text.find('\n', at), text.size());
            const std::string_view line(text.data() + at, end - at);
            const auto colon = line.find(':');
            if (line.starts_with(key) && colon != std::string_view::npos) {
                const auto value = line.substr(colon + 1);
                // For a value that is empty or all blanks the search gives npos, and substr would
                // throw; min turns it into an empty result.
                return std::string(
                    value.substr(std::min(value.find_first_not_of(' '), value.size())));
            }
            at = end + 1;
        }
        return {};
    };
    std::string cpu = field(ReadFile("/proc/cpuinfo"), "model name");
    if (cpu.empty()) cpu = "unknown CPU";
    std::string ram = "unknown";
    std::uint64_t kib = 0;
    const std::string mem = field(ReadFile("/proc/meminfo"), "MemTotal");
    // The value reads like "16777216 kB": from_chars takes the digits and stops at the blank, and
    // dividing by 1048576 gives "16.0 GiB". If nothing can be parsed, `kib` stays 0 and the RAM is
    // shown as unknown.
    std::from_chars(mem.data(), mem.data() + mem.size(), kib);
    if (kib > 0) ram = Fixed(static_cast<double>(kib) / 1048576.0, 1) + " GiB";
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the CPUs that this process may run on, which can be fewer than the machine has. 0
    // stands for a failed call.
    const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    utsname uts{};
    ::uname(&uts);
    const std::time_t now = std::time(nullptr);
    std::array<char, 64> date{};
    std::strftime(date.data(), date.size(), "%Y-%m-%d %H:%M %Z", std::localtime(&now));
    return "Machine: " + std::to_string(cpus) + " CPUs (nproc), " + cpu + ", " + ram + " RAM, " +
           uts.sysname + " " + uts.release + "; " + date.data();
}

// The pointer leads into `rows` and holds only while that vector isn't changed. Null means that
// there is no row for this job and size.
const Row* FindRow(const std::vector<Row>& rows, const std::string& job, std::uint64_t size) {
    for (const auto& row : rows) {
        if (row.job == job && row.size == size) return &row;
    }
    return nullptr;
}

// Takes null, so that the result of FindRow can be passed on unchecked.
bool Measured(const Row* row) {
    return row != nullptr && !row->job_time.skipped && row->job_time.outcome == Run::Outcome::kOk;
}

void PrintTables(const Options& options, const std::vector<Row>& rows) {
    std::printf("%s\n\n", MachineLine().c_str());
    std::printf("Best of %d runs; timeout %g s; seed %llu. MB = 10^6 bytes.\n\n", options.runs,
                options.timeout, static_cast<unsigned long long>(options.seed));
    std::printf(
        "| Job | Size | Records | Input MB | Wall s | MB/s | Records/s | Peak RSS MB "
        "| RSS / input | cp s | Job / cp | Floor s | Job / floor |\n");
    std::printf("|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    for (const auto& row : rows) {
        const double mb = Megabytes(row.input_bytes);
        std::printf("| %s | %s | %llu | %s |", row.job.c_str(), CountLabel(row.size).c_str(),
                    static_cast<unsigned long long>(row.records), Fixed(mb, 1).c_str());
        const Measure& j = row.job_time;
        if (j.skipped || j.outcome != Run::Outcome::kOk) {
            std::printf(" %s | | | |", OutcomeText(j));
        } else {
            const double rss_mb = Megabytes(j.peak_rss_bytes);
            std::printf(" %s | %s | %s | %s | %s |", Fixed(j.seconds, 3).c_str(),
                        Fixed(mb / j.seconds, 1).c_str(),
                        Rate(static_cast<double>(row.records) / j.seconds).c_str(),
                        Fixed(rss_mb, 1).c_str(), Fixed(rss_mb / mb, 2).c_str());
        }
        // Each base fills two cells, its own time and the job's time over it: a job of 0.6 s
        // against a cp of 0.2 s prints "0.200 | 3.0". When the job has no time, the base's is
        // still shown and the ratio stays empty.
        for (const Measure* base : {&row.copy_time, &row.floor_time}) {
            if (base->skipped || base->outcome != Run::Outcome::kOk) {
                std::printf(" %s | |", OutcomeText(*base));
            } else if (j.skipped || j.outcome != Run::Outcome::kOk) {
                std::printf(" %s | |", Fixed(base->seconds, 3).c_str());
            } else {
                std::printf(" %s | %s |", Fixed(base->seconds, 3).c_str(),
                            Fixed(j.seconds / base->seconds, 1).c_str());
            }
        }
        std::printf("\n");
    }
    // False until the first remark is printed. That one gets a line feed in front, so that an
    // empty line parts the list from the table in Markdown.
    bool footnote = false;
    for (const auto& row : rows) {
        for (const Measure* m : {&row.job_time, &row.copy_time, &row.floor_time}) {
            // A timeout has no failure text, so it shows in the table cell alone.
            if (!m->failure.empty()) {
                std::printf("%s- %s%s, %s: %s\n", footnote ? "" : "\n", row.job.c_str(),
                            m == &row.copy_time    ? " (cp)"
                            : m == &row.floor_time ? " (floor)"
                                                   : "",
                            CountLabel(row.size).c_str(), m->failure.c_str());
                footnote = true;
            }
        }
        if (!row.note.empty()) {
            std::printf("%s- %s, %s: %s\n", footnote ? "" : "\n", row.job.c_str(),
                        CountLabel(row.size).c_str(), row.note.c_str());
            footnote = true;
        }
        if (row.job_time.skipped) {
            std::printf("%s- %s, %s: skipped, since a smaller size timed out or failed\n",
                        footnote ? "" : "\n", row.job.c_str(), CountLabel(row.size).c_str());
            footnote = true;
        }
    }

    // Linearity: the time of each size against the next smaller one.
    if (options.sizes.size() >= 2) {
        std::printf("\n| Job | Sizes | Records × | Time × |\n|---|---|--:|--:|\n");
        for (const auto& job : Jobs()) {
            // Starts at 1 to pair each size with the one before it: 10k, 100k and 1M give "100k /
            // 10k" and "1M / 100k".
            for (std::size_t s = 1; s < options.sizes.size(); ++s) {
                const Row* small = FindRow(rows, job.name, options.sizes[s - 1]);
                const Row* large = FindRow(rows, job.name, options.sizes[s]);
                if (small == nullptr || large == nullptr) continue;
                const std::string sizes = CountLabel(large->size) + " / " + CountLabel(small->size);
                const std::string records = Fixed(
                    static_cast<double>(large->records) / static_cast<double>(small->records), 1);
                // When one of the two has no time, the cell tells why. The smaller size is asked
                // first, since its failure is what made the larger one skipped.
                const std::string times =
                    Measured(small) && Measured(large)
                        ? Fixed(large->job_time.seconds / small->job_time.seconds, 1)
                        : std::string(Measured(small) ? OutcomeText(large->job_time)
                                                      : OutcomeText(small->job_time));
                std::printf("| %s | %s | %s | %s |\n", job.name.c_str(), sizes.c_str(),
                            records.c_str(), times.c_str());
            }
        }
    }

    // The targets of the performance work, where this run measured them.
    std::printf("\nTargets:\n");
    // Only these exact sizes count: a run with --sizes 200k,2M reports both parts as not measured.
    const std::uint64_t big = 1000000;
    const std::uint64_t mid = 100000;
    for (const auto& job : Jobs()) {
        const Row* large = FindRow(rows, job.name, big);
        const Row* small = FindRow(rows, job.name, mid);
        const Target target = TargetOf(job.name);
        // Compares the unrounded value, so a growth of 11.04 prints as "11.0 MISSED (<= 11.0)".
        const auto check = [](double value, double limit) {
            return std::string(value <= limit ? " ok" : " MISSED") + " (<= " + Fixed(limit, 1) +
                   ")";
        };
        std::string line = "- " + job.name + ": ";
        if (Measured(large) && Measured(small)) {
            const double ratio = large->job_time.seconds / small->job_time.seconds;
            line += "time(1M)/time(100k) " + Fixed(ratio, 1) + check(ratio, kMaxGrowth) + "; ";
        } else {
            line += "linearity not measured (needs 100k and 1M); ";
        }
        if (Measured(large) && large->floor_time.outcome == Run::Outcome::kOk) {
            const double ratio = large->job_time.seconds / large->floor_time.seconds;
            const double rss = static_cast<double>(large->job_time.peak_rss_bytes) /
                               static_cast<double>(large->input_bytes);
            line += "at 1M " + Fixed(ratio, 2) + "x floor" + check(ratio, target.floor) +
                    ", peak RSS " + Fixed(rss, 2) + "x input" + check(rss, target.rss);
        } else {
            line += "1M not measured";
        }
        std::printf("%s\n", line.c_str());
    }
}

// Returns 0 even when jobs failed or timed out, since those are results for the tables. An
// exception, such as the one for failed data generation, skips the tables and ends in status 1.
int RunBenchmark(const Options& options) {
    if (options.cli.has_parent_path() && !fs::exists(options.cli))
        throw std::runtime_error("no mobconv-cli at " + options.cli.string());
    std::vector<Row> rows;
    std::vector<std::string> stopped;  // jobs that timed out or failed at a smaller size
    for (const std::uint64_t size : options.sizes) {
        const fs::path base = options.work / CountLabel(size);
        fs::create_directories(base);
        EnsureData(options, size, base / "data");
        for (const auto& job : Jobs()) {
            // A job is stopped by its name, so the others still run at the larger sizes.
            const bool skip = std::find(stopped.begin(), stopped.end(), job.name) != stopped.end();
            Row row = MeasureJob(options, job, size, base, skip);
            if (!skip && row.job_time.outcome != Run::Outcome::kOk) stopped.push_back(job.name);
            rows.push_back(std::move(row));
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Brings the sizes of one job together, in the order of Jobs. A further job would share
        // the 2 with survey, and the rows of both would be mixed by size.
        const auto order = [](const std::string& job) {
            return job == "names" ? 0 : job == "convert" ? 1 : 2;
        };
        return order(a.job) != order(b.job) ? order(a.job) < order(b.job) : a.size < b.size;
    });
    PrintTables(options, rows);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before ParseOptions, which would refuse --floor-copy as unknown. The folder is
    // argv[2] and the inputs follow it, as MeasureJob lines them up.
    if (argc >= 3 && argv[1] == kFloorCopy) {
        return FloorCopy(argv[2], std::vector<fs::path>(argv + 3, argv + argc));
    }
    const Options options = ParseOptions(argc, argv);
    // Held pending rather than delivered, so that RunProcess can wait for a
    // child with a deadline (sigtimedwait) instead of polling.
    sigset_t child_set;
    sigemptyset(&child_set);
    sigaddset(&child_set, SIGCHLD);
    // Set before the first fork. SIGCHLD is discarded by default, so without the block a child's
    // end could go unnoticed until the deadline.
    sigprocmask(SIG_BLOCK, &child_set, nullptr);
    try {
        return RunBenchmark(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobconv-bench: %s\n", e.what());
        return 1;
    }
}
