// mobconv-cli where the character converter is unavailable (its modules
// hidden) or no descriptor is left (a limit of 4): the real message reaches
// stderr, with "?" for what cannot be converted, and the status is 1 for a
// failure, 0 for a success. And what the command line says about its
// folder's lock: once that it waits, and that it goes on without one.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "job_table.h"
#include "process_support.h"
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
     "mobconv-cli: ファイル \"@/in/stat.txt\". Too many open files は開けません.\n",
     {}},
    {"Convert_DescriptorsExhausted",
     Fault::DescriptorsExhausted,
     {"convert", "in/stat.txt", "--dir", "app"},
     1,
     "",
     "mobconv-cli: ファイル \"@/in/stat.txt\". Too many open files は開けません.\n",
     {}},
    {"Survey_DescriptorsExhausted",
     Fault::DescriptorsExhausted,
     {"survey", "in/stat.txt", "in/db", "--dir", "app"},
     1,
     "",
     "mobconv-cli: ファイル \"@/in/stat.txt\". Too many open files は開けません.\n",
     {}},
    // Without the converter, code page 932 text shows one "?" a character.
    {"Names_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     {"names", "in/missing.txt", "--dir", "app"},
     1,
     "",
     "mobconv-cli: ???? \"@/in/missing.txt\". No such file or directory ??????.\n",
     {}},
    {"Convert_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     {"convert", "in/stat.txt", "--dir", "nowhere"},
     1,
     "",
     "mobconv-cli: ???? \"@/nowhere/mob_jp.txt\". No such file or directory ??????.\n"
     "mobconv-cli: hint: there is no readable nowhere/mob_jp.txt; make it first with: "
     "mobconv-cli names SOURCE --dir nowhere\n",
     {}},
    {"Survey_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     {"survey", "in/stat.txt", "in", "--dir", "app"},
     1,
     "",
     "mobconv-cli: ???? \"@/in/mob_drop_db.txt\". No such file or directory ??????.\n",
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
            if (c.fault == Fault::DescriptorsExhausted) LimitDescriptors(4);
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
    auto held = std::make_unique<fs::FolderLock>(layout.app);
    ASSERT_TRUE(held->Held());
    ProgramRun run(MOBCONV_CLI_PATH, {"names", "in/stat.txt", "--dir", "app"}, scratch.Path(),
                   TestEnvironment());
    EXPECT_EQ("mobconv-cli: waiting for another job in " + layout.app + " to finish",
              run.ReadErrorLine());
    EXPECT_FILES(Files{}, Snapshot(layout.app));
    held.reset();
    const ProgramEnd end = run.Finish();
    EXPECT_EQ(0, end.status);
    EXPECT_EQ("mob_jp.txtが作成されました\n", end.out);
    EXPECT_EQ("", WithoutLastLine(end.err));
    EXPECT_FILES((Files{{"mob_jp.txt", good.outputs.at("mob_jp.txt")}}), Snapshot(layout.app));
}

// A folder that cannot be locked (here: one that cannot be opened, as a file
// system without locks would refuse the lock): the job goes on and says so.
TEST(CliFolderLock, SaysThatItGoesOnWithoutALock) {
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    const GoodRun good = RunGood(JobKinds().front(), 0);
    ASSERT_EQ(0, ::chmod(layout.app.c_str(), 0333));
    ProgramRun run(MOBCONV_CLI_PATH, {"names", "in/stat.txt", "--dir", "app"}, scratch.Path(),
                   TestEnvironment(), BecomeUnprivileged);
    const ProgramEnd end = run.Finish();
    ASSERT_EQ(0, ::chmod(layout.app.c_str(), 0755));
    if (end.status == 125) GTEST_SKIP() << end.err;
    EXPECT_EQ(0, end.status);
    EXPECT_EQ("mob_jp.txtが作成されました\n", end.out);
    EXPECT_EQ("mobconv-cli: going on without a lock on " + layout.app + ": Permission denied\n",
              WithoutLastLine(end.err));
    EXPECT_FILES((Files{{"mob_jp.txt", good.outputs.at("mob_jp.txt")}}), Snapshot(layout.app));
}

}  // namespace
}  // namespace mobconv::reliability
