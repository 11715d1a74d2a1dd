// mobconv-cli.exe while another program (tests/cli/file_holder_win32.cpp)
// holds one of its files: an input held sharing nothing, an output held
// sharing reading and writing but not deletion (as scanners and sync clients
// hold files). Not held, the job runs as ever; held for 0.8 s, it waits, says
// so once, and does its job; held for good, it waits about two seconds and
// fails with the sharing violation, every output as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "jobs/survey.h"
#include "records/file_system.h"
#include "records/platform/wide_text_win32.h"
#include "tests/cli/program.h"

namespace mobconv::test {
namespace {

// 名前
constexpr std::string_view kNamae = "\x96\xBC\x91\x4F";
constexpr std::string_view kOld = "old\r\n";
constexpr std::string_view kWaiting =
    "mobconv-cli: waiting for another program to let go of the file ";

// Another program's handle on a file, from its start to its end or the end
// of the object.
class Holder {
  public:
    Holder(const std::string& path, std::string_view sharing, unsigned milliseconds) {
        std::wstring line = L"\"" + platform::Widen(fs::FullPath(MOBCONV_FILE_HOLDER_PATH)) +
                            L"\" \"" + platform::Widen(path) + L"\" " + platform::Widen(sharing) +
                            L" " + std::to_wstring(milliseconds);
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!::CreatePipe(&out_, &write, &inherit, 0)) return;
        ::SetHandleInformation(out_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = write;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        PROCESS_INFORMATION process{};
        const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0,
                                              nullptr, nullptr, &startup, &process) != 0;
        ::CloseHandle(write);
        if (!started) return;
        ::CloseHandle(process.hThread);
        process_ = process.hProcess;
        char said[5] = {};
        DWORD n = 0;
        held_ = ::ReadFile(out_, said, sizeof said, &n, nullptr) && n == sizeof said;
    }
    ~Holder() {
        if (process_ != nullptr) {
            ::TerminateProcess(process_, 0);
            ::WaitForSingleObject(process_, INFINITE);
            ::CloseHandle(process_);
        }
        if (out_ != nullptr) ::CloseHandle(out_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool Held() const { return held_; }

  private:
    HANDLE process_ = nullptr;
    HANDLE out_ = nullptr;
    bool held_ = false;
};

struct JobRow {
    std::string_view name;
    std::vector<std::string> args;  // "OUT" stands for the program folder
    std::string input;              // relative to the scratch folder
    std::string output;             // in the program folder
};

const std::vector<JobRow>& Jobs() {
    static const std::vector<JobRow> jobs{
        {"Names", {"names", "stat.txt", "--dir", "OUT"}, "stat.txt", "mob_jp.txt"},
        {"Convert", {"convert", "stat.txt", "--dir", "OUT"}, "stat.txt", "mob_jp_stat_db.txt"},
        {"Survey", {"survey", "stat.txt", "db", "--dir", "OUT"}, "stat.txt", "mobReport.txt"},
    };
    return jobs;
}

enum class Held { kNot, kAMoment, kForGood };

struct Case {
    std::string name;
    const JobRow* job;
    bool output;  // the output held, else the input
    Held held;
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    const std::pair<Held, std::string_view> holds[] = {
        {Held::kNot, "NotHeld"}, {Held::kAMoment, "HeldAMoment"}, {Held::kForGood, "HeldForGood"}};
    std::vector<Case> cases;
    for (const JobRow& job : Jobs()) {
        for (const bool output : {false, true}) {
            for (const auto& [held, name] : holds) {
                cases.push_back(
                    {std::string(job.name) + (output ? "_Output_" : "_Input_") + std::string(name),
                     &job, output, held});
            }
        }
    }
    return cases;
}

// The inputs and an earlier run's outputs.
void Prepare(const ScratchDir& scratch) {
    scratch.Write("stat.txt", "1000,NAME0,Value,5\r\n1001,NAME1,Other,5\r\n");
    scratch.MakeFolder("db");
    for (const SurveyedFile& file : kSurveyedFiles) {
        scratch.Write("db\\" + std::string(file.name), "header\r\n");
    }
    scratch.MakeFolder("out");
    scratch.Write("out\\mob_jp.txt", "NAME0=" + std::string(kNamae) + "\r\n");
    for (const std::string name : {"mob_jp_stat_db.txt", "Error.txt", "mobReport.txt"}) {
        scratch.Write("out\\" + name, std::string(kOld));
    }
}

RunResult RunJob(const JobRow& job, const ScratchDir& scratch) {
    std::vector<std::string> args = job.args;
    for (std::string& arg : args) {
        if (arg == "OUT") arg = scratch / "out\\";
    }
    return RunCli(args, scratch.Path());
}

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class HeldFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(HeldFileTest, WaitsForAMomentAndFailsCleanlyWhenHeldForGood) {
    const Case& c = GetParam();
    ScratchDir unheld;
    Prepare(unheld);
    const RunResult good = RunJob(*c.job, unheld);
    ASSERT_EQ(0, good.status) << good.err;
    const std::string newOutput = ReadBytes(unheld / ("out\\" + c.job->output));

    ScratchDir scratch;
    Prepare(scratch);
    const std::string oldOutput = ReadBytes(scratch / ("out\\" + c.job->output));
    ASSERT_NE(oldOutput, newOutput);
    const std::string held =
        c.output ? scratch / ("out\\" + c.job->output) : scratch / c.job->input;
    RunResult run;
    if (c.held == Held::kNot) {
        run = RunJob(*c.job, scratch);
    } else {
        const Holder holder(held, c.output ? "rw" : "-", c.held == Held::kAMoment ? 800 : 60000);
        ASSERT_TRUE(holder.Held());
        run = RunJob(*c.job, scratch);
    }
    const std::string output = ReadBytes(scratch / ("out\\" + c.job->output));
    const std::string waiting = std::string(kWaiting) + fs::FullPath(held);
    switch (c.held) {
        case Held::kNot:
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_EQ(0U, Count(run.err, kWaiting)) << run.err;
            EXPECT_BYTES(newOutput, output);
            break;
        case Held::kAMoment:
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_EQ(1U, Count(run.err, waiting)) << run.err;
            EXPECT_EQ(1U, Count(run.err, kWaiting)) << run.err;
            EXPECT_BYTES(newOutput, output);
            break;
        case Held::kForGood:
            EXPECT_EQ(1, run.status) << run.err;
            EXPECT_EQ(1U, Count(run.err, waiting)) << run.err;
            EXPECT_EQ(1U, Count(run.err, kWaiting)) << run.err;
            EXPECT_BYTES(oldOutput, output);
            break;
    }
    // Nothing is left beside the outputs.
    for (const std::string& name : NamesIn(scratch / "out")) {
        EXPECT_NE('.', name[0]) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(HeldByAnotherProgram, HeldFileTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
}  // namespace mobconv::test
