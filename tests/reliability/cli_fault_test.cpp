// mobconv-cli where the character converter is unavailable (its modules
// hidden) or no descriptor is left (a limit of 5: the standard three and the lock's two): the real
// message reaches stderr, with "?" for what cannot be converted, and the status is 1 for a failure,
// 0 for a success. And what the command line says about its folder's lock: once that it waits, and
// that it goes on without one.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "job_table.h"
#include "process_support.h"
#include "records/platform/cp932.h"
#include "records/platform/folder_lock.h"

namespace mobconv::reliability {
namespace {

enum class Fault { DescriptorsExhausted, ConverterUnavailable };

struct Case {
    const char* name;
    Fault fault;
    std::vector<std::string> args;  // "@" for the scratch folder
    int status;
    std::string out;
    std::string err;                   // without the summary line that a job that worked adds
    std::vector<std::string> written;  // outputs that the run leaves in app/
};

const Case kCases[] = {
    {"Names_DescriptorsExhausted",
     Fault::DescriptorsExhausted,
     {"names", "in/stat.txt", "--dir", "app"},
     1,
     "",
     "mobconv-cli: cannot open \"@/in/stat.txt\": Too many open files\n",
     {}},
    {"Convert_DescriptorsExhausted",
     Fault::DescriptorsExhausted,
     {"convert", "in/stat.txt", "--dir", "app"},
     1,
     "",
     "mobconv-cli: cannot open \"@/in/stat.txt\": Too many open files\n",
     {}},
    {"Survey_DescriptorsExhausted",
     Fault::DescriptorsExhausted,
     {"survey", "in/stat.txt", "in/db", "--dir", "app"},
     1,
     "",
     "mobconv-cli: cannot open \"@/in/stat.txt\": Too many open files\n",
     {}},
    // Without the converter, code page 932 text shows one "?" a character;
    // the command line's English failures need none.
    {"Names_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     {"names", "in/missing.txt", "--dir", "app"},
     1,
     "",
     "mobconv-cli: cannot open \"@/in/missing.txt\": No such file or directory\n",
     {}},
    {"Convert_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     {"convert", "in/stat.txt", "--dir", "in"},
     1,
     "",
     "mobconv-cli: cannot open \"@/in/mob_jp.txt\": No such file or directory\n"
     "mobconv-cli: hint: there is no readable in/mob_jp.txt; make it first with: "
     "mobconv-cli names SOURCE --dir in\n",
     {}},
    {"Survey_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     {"survey", "in/stat.txt", "in", "--dir", "app"},
     1,
     "",
     "mobconv-cli: cannot open \"@/in/mob_drop_db.txt\": No such file or directory\n",
     {"mob_jp_chk.txt"}},
    {"Names_ConverterUnavailable_Succeeds",
     Fault::ConverterUnavailable,
     {"names", "in/stat.txt", "--dir", "app"},
     0,
     "mob_jp.txt????????\n",
     "",
     {"mob_jp.txt"}},
    {"Convert_ConverterUnavailable_Succeeds",
     Fault::ConverterUnavailable,
     {"convert", "in/stat.txt", "--dir", "app"},
     0,
     "?????????\n",
     "",
     {"mob_jp_stat_db.txt", "Error.txt"}},
    {"Survey_ConverterUnavailable_Succeeds",
     Fault::ConverterUnavailable,
     {"survey", "in/stat.txt", "in/db", "--dir", "app"},
     0,
     "mobReport.txt?????????\n",
     "",
     {"mobReport.txt"}},
};

std::string WithoutLastLine(const std::string& text) {
    const std::size_t end = text.empty() ? 0 : text.rfind('\n', text.size() - 2);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void RunCases(Fault fault) {
    const Files good = GoodOutputs();
    for (const Case& c : kCases) {
        if (c.fault != fault) continue;
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const Layout layout = MakeLayout(scratch);
        WriteInputs(layout, 0);
        WriteFiles(layout.app, {{"mob_jp.txt", EarlierRun().at("mob_jp.txt")}});
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(InPlace(arg, scratch.Path()));
        ProgramRun run(MOBCONV_CLI_PATH, args, scratch.Path(), TestEnvironment(), [&] {
            // The three standard ones and the two of the folder's lock.
            if (c.fault == Fault::DescriptorsExhausted) LimitDescriptors(5);
            if (c.fault == Fault::ConverterUnavailable) HideConversionModules();
        });
        const ProgramEnd end = run.Finish();
        if (end.status == 125) {
            GTEST_SKIP() << end.err;
        }
        EXPECT_EQ(c.status, end.status);
        EXPECT_EQ(c.out, end.out);
        EXPECT_EQ(InPlace(c.err, scratch.Path()),
                  c.status == 0 ? WithoutLastLine(end.err) : end.err);
        Files expected{{"mob_jp.txt", EarlierRun().at("mob_jp.txt")}};
        for (const std::string& name : c.written) expected[name] = good.at(name);
        EXPECT_FILES(expected, Snapshot(layout.app));
    }
}

TEST(CliFault, NoDescriptorLeft) {
    if (kSanitizerBuild) GTEST_SKIP() << "the sanitizer's type check needs descriptors of its own";
    RunCases(Fault::DescriptorsExhausted);
}

TEST(CliFault, NoConverter) { RunCases(Fault::ConverterUnavailable); }

// Without the converter the code page's characters are unknown: a UTF-8
// input without a byte-order mark is then read as code page 932, as it is,
// rather than judged on tables that the converter could not fill.
TEST(CliFault, NoConverterReadsUnmarkedUtf8AsCodePage932) {
    ScratchDir scratch;
    WriteFiles(scratch.Path() + "/", {{"src.txt", "1,A,\xE5\x90\x8D\r\n"}});
    ProgramRun run(MOBCONV_CLI_PATH, {"names", "src.txt", "--dir", ".", "--quiet"}, scratch.Path(),
                   TestEnvironment(), [] { HideConversionModules(); });
    const ProgramEnd end = run.Finish();
    if (end.status == 125) GTEST_SKIP() << end.err;
    EXPECT_EQ(0, end.status) << end.err;
    EXPECT_EQ("", end.err);
    EXPECT_FILES((Files{{"src.txt", "1,A,\xE5\x90\x8D\r\n"}, {"mob_jp.txt", "A=\xE5\x90\x8D\r\n"}}),
                 Snapshot(scratch.Path()));
}

// The command line waits for the job that holds the folder, says so once,
// and then does its job.
TEST(CliFolderLock, SaysOnceThatItWaits) {
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    const GoodRun good = RunGood(JobKinds().front(), 0);
    auto held = std::make_unique<platform::FolderLock>(layout.app, NoJobEvents());
    ASSERT_TRUE(held->Held());
    ProgramRun run(MOBCONV_CLI_PATH, {"names", "in/stat.txt", "--dir", "app"}, scratch.Path(),
                   TestEnvironment());
    EXPECT_EQ("mobconv-cli: waiting for another job in " + layout.app + " to finish",
              run.ReadErrorLine());
    EXPECT_FILES((Files{{std::string(platform::kLockFileName), ""}}), Snapshot(layout.app));
    held.reset();
    const ProgramEnd end = run.Finish();
    EXPECT_EQ(0, end.status);
    EXPECT_EQ("mob_jp.txtが作成されました\n", end.out);
    EXPECT_EQ("", WithoutLastLine(end.err));
    EXPECT_FILES((Files{{"mob_jp.txt", good.outputs.at("mob_jp.txt")}}), Snapshot(layout.app));
}

// A folder that cannot be locked (here: the lock file's name is taken by a
// folder, as a file system without locks would refuse the lock): the job goes
// on and says so.
TEST(CliFolderLock, SaysThatItGoesOnWithoutALock) {
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    const GoodRun good = RunGood(JobKinds().front(), 0);
    const std::string lockName(platform::kLockFileName);
    MakeFolder(layout.app + lockName);
    ProgramRun run(MOBCONV_CLI_PATH, {"names", "in/stat.txt", "--dir", "app"}, scratch.Path(),
                   TestEnvironment());
    const ProgramEnd end = run.Finish();
    EXPECT_EQ(0, end.status);
    EXPECT_EQ("mob_jp.txtが作成されました\n", end.out);
    EXPECT_EQ("mobconv-cli: going on without a lock on " + layout.app + ": Is a directory\n",
              WithoutLastLine(end.err));
    EXPECT_FILES((Files{{"mob_jp.txt", good.outputs.at("mob_jp.txt")}, {lockName, "<folder>"}}),
                 Snapshot(layout.app));
}

// A symbolic link at the lock file's name is told in plain words, in the
// user's language, not by the system's text for a loop of links.
TEST(CliFolderLock, SaysPlainlyThatTheLockFileIsALink) {
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    const std::string lockName(platform::kLockFileName);
    ASSERT_EQ(0, ::symlink("elsewhere", (layout.app + lockName).c_str()));
    const struct {
        const char* locale;
        std::string told;
    } languages[] = {
        {"LC_ALL=C.UTF-8", "mobconv-cli: going on without a lock on " + layout.app +
                               ": the lock file's name .mobconv.lock is a symbolic link, which a "
                               "job never follows"},
        {"LC_ALL=ja_JP.UTF-8", "mobconv-cli: " + layout.app +
                                   " をロックせずに処理を続けます: ロックファイル .mobconv.lock "
                                   "がシンボリックリンクになっています (リンク先はたどりません)"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.locale);
        std::vector<std::string> environment = TestEnvironment();
        std::erase_if(environment,
                      [](const std::string& entry) { return entry.starts_with("LC_ALL="); });
        environment.push_back(language.locale);
        ProgramRun run(MOBCONV_CLI_PATH, {"names", "in/stat.txt", "--dir", "app"}, scratch.Path(),
                       environment);
        const ProgramEnd end = run.Finish();
        EXPECT_EQ(0, end.status);
        EXPECT_EQ(language.told + "\n", WithoutLastLine(end.err));
    }
}

// A chain of folders under the scratch folder whose full path is longer than
// PATH_MAX, made and removed a step at a time, since no path call takes it
// whole. A folder is moved to its far end and back by renameat.
class DeepFolder {
  public:
    explicit DeepFolder(const ScratchDir& scratch) {
        fds_.push_back(::open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (std::size_t length = scratch.Path().size(); length <= PATH_MAX;
             length += kStep.size() + 1) {
            if (::mkdirat(fds_.back(), kStep.c_str(), 0755) != 0) throw std::runtime_error("mkdir");
            fds_.push_back(
                ::openat(fds_.back(), kStep.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
    }
    ~DeepFolder() {
        for (std::size_t i = fds_.size() - 1; i > 0; --i) {
            ::close(fds_[i]);
            ::unlinkat(fds_[i - 1], kStep.c_str(), AT_REMOVEDIR);
        }
        ::close(fds_[0]);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // Moves `name` of the scratch folder to the far end, or back.
    bool MoveIn(const char* name) const {
        return ::renameat(fds_[0], name, fds_.back(), name) == 0;
    }
    bool MoveOut(const char* name) const {
        return ::renameat(fds_.back(), name, fds_[0], name) == 0;
    }
    // For a child that starts in the scratch folder: goes to `name` at the far end.
    void Enter(const char* name) const {
        for (std::size_t i = 1; i < fds_.size(); ++i) {
            if (::chdir(kStep.c_str()) != 0) ::_exit(126);
        }
        if (::chdir(name) != 0) ::_exit(126);
    }

  private:
    const std::string kStep = std::string(200, 'd');
    std::vector<int> fds_;
};

struct DeepCase {
    const char* job;                // as JobKinds() names it
    std::vector<std::string> args;  // "@" for the scratch folder
};

// Deeper than PATH_MAX and without --dir, each job works in the current
// folder as it does elsewhere: the program folder is taken as it is, not
// expanded into a full path that the system would refuse.
TEST(CliDeepFolder, EveryJobWorksWithoutDir) {
    const DeepCase cases[] = {
        {"Names", {"names", "@/in/stat.txt"}},
        {"Convert", {"convert", "@/in/stat.txt"}},
        {"Survey", {"survey", "@/in/stat.txt", "@/in/db"}},
    };
    for (const DeepCase& c : cases) {
        SCOPED_TRACE(c.job);
        const JobKind* job = nullptr;
        for (const JobKind& kind : JobKinds()) {
            if (kind.name == c.job) job = &kind;
        }
        ASSERT_NE(nullptr, job);
        const GoodRun good = RunGood(*job, 0);
        ScratchDir scratch;
        const Layout layout = MakeLayout(scratch);
        WriteInputs(layout, 0);
        WriteFiles(layout.app, EarlierRun());
        const DeepFolder deep(scratch);
        ASSERT_TRUE(deep.MoveIn("app"));
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(InPlace(arg, scratch.Path()));
        ProgramRun run(MOBCONV_CLI_PATH, args, scratch.Path(), TestEnvironment(),
                       [&] { deep.Enter("app"); });
        const ProgramEnd end = run.Finish();
        ASSERT_TRUE(deep.MoveOut("app"));
        EXPECT_EQ(0, end.status) << end.err;
        EXPECT_BYTES(platform::Cp932ToUtf8(good.message) + "\n", end.out);
        EXPECT_FILES(good.folder, Snapshot(layout.app));
    }
}

// What the command line says of a failure: a write failure's fixed text and
// then the file and the system's reason; a path that the terminal would not
// show as it is named in the $'...' form that the shell reads back; every
// line on stderr with the prefix, also after a newline in a path; and a hint
// whose command works as it is pasted, for a folder whose name starts with
// "-" too. "@" stands for the scratch folder, "D" for the program folder's
// name (which the case makes).
struct MessageCase {
    const char* name;
    std::string folder;  // the program folder's name in the scratch folder
    enum class Fault { None, FullDisk, FileSizeLimit } fault;
    std::vector<std::string> args;
    std::string err;
    bool hintRuns;  // the hint's command, pasted into bash, makes the name list
};

std::vector<MessageCase> MessageCases() {
    // A source whose name list (some 64 KiB) fills neither limit's first write.
    return {
        {"FullDisk",
         "app",
         MessageCase::Fault::FullDisk,
         {"names", "in/big.txt", "--dir", "app"},
         "mobconv-cli: cannot write \"@/app/mob_jp.txt\": No space left on device\n",
         false},
        {"FileSizeLimit",
         "app",
         MessageCase::Fault::FileSizeLimit,
         {"names", "in/big.txt", "--dir", "app"},
         "mobconv-cli: cannot write \"@/app/mob_jp.txt\": File too large\n",
         false},
        {"NotUtf8Folder",
         "bad\xff",
         MessageCase::Fault::None,
         {"convert", "in/stat.txt", "--dir", "bad\xff"},
         "mobconv-cli: cannot open \"$'@/bad\\xff/mob_jp.txt'\": No such file or directory\n"
         "mobconv-cli: hint: there is no readable $'bad\\xff/mob_jp.txt'; make it first with: "
         "mobconv-cli names SOURCE --dir $'bad\\xff'\n",
         true},
        {"NewlineInFolder",
         "new\nline",
         MessageCase::Fault::None,
         {"convert", "in/stat.txt", "--dir", "new\nline"},
         "mobconv-cli: cannot open \"$'@/new\\x0aline/mob_jp.txt'\": No such file or "
         "directory\n"
         "mobconv-cli: hint: there is no readable $'new\\x0aline/mob_jp.txt'; make it first "
         "with: mobconv-cli names SOURCE --dir $'new\\x0aline'\n",
         true},
        {"DashFolder",
         "-dash",
         MessageCase::Fault::None,
         {"convert", "in/stat.txt", "--dir=-dash"},
         "mobconv-cli: cannot open \"@/-dash/mob_jp.txt\": No such file or directory\n"
         "mobconv-cli: hint: there is no readable -dash/mob_jp.txt; make it first with: "
         "mobconv-cli names SOURCE --dir=-dash\n",
         true},
        {"NewlineInACommand",
         "app",
         MessageCase::Fault::None,
         {"two\nlines"},
         "mobconv-cli: unknown command 'two\n"
         "mobconv-cli: lines'; the commands are names, convert, survey (run 'mobconv-cli --help' "
         "for usage)\n",
         false},
    };
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(CliMessages, NameTheFileAndTheCauseAndKeepEveryLinePrefixed) {
    for (const MessageCase& c : MessageCases()) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const Layout layout = MakeLayout(scratch);
        WriteInputs(layout, 0);
        std::string big;
        for (int i = 0; i < 2000; ++i)
            big += std::to_string(i) + ",N" + std::to_string(i) + ",Japanese_name_" +
                   std::to_string(i) + "\r\n";
        WriteFile(layout.in + "big.txt", big);
        const std::string folder = scratch / c.folder + "/";
        if (c.folder != "app") MakeFolder(folder);
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(InPlace(arg, scratch.Path()));
        ProgramRun run(MOBCONV_CLI_PATH, args, scratch.Path(), TestEnvironment(), [&] {
            if (c.fault == MessageCase::Fault::FullDisk) MountTinyFileSystem(folder, 16384);
            if (c.fault == MessageCase::Fault::FileSizeLimit) LimitFileSize(16384);
        });
        const ProgramEnd end = run.Finish();
        if (end.status == 125) {
            std::cout << "skipped: " << end.err << "\n";
            continue;
        }
        EXPECT_EQ(c.args.size() == 1 ? 2 : 1, end.status);
        EXPECT_EQ(InPlace(c.err, scratch.Path()), end.err);
        if (c.fault == MessageCase::Fault::FileSizeLimit) {
            EXPECT_FILES(Files{}, Snapshot(folder));
        }
        if (!c.hintRuns) continue;
        // The hint's command as a user pastes it, with the source filled in.
        const std::string head = "make it first with: mobconv-cli";
        const std::size_t at = end.err.find(head);
        ASSERT_NE(std::string::npos, at);
        std::string command = end.err.substr(at + head.size());
        command = Replaced(command.substr(0, command.size() - 1), "SOURCE", "in/stat.txt");
        ProgramRun pasted("/bin/bash", {"-c", "\"$MOBCONV_CLI\"" + command}, scratch.Path(),
                          {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin",
                           std::string("MOBCONV_CLI=") + MOBCONV_CLI_PATH});
        const ProgramEnd again = pasted.Finish();
        EXPECT_EQ(0, again.status) << command << "\n" << again.err;
        EXPECT_TRUE(ReadFile(folder + "mob_jp.txt").has_value()) << command;
    }
}

}  // namespace
}  // namespace mobconv::reliability
