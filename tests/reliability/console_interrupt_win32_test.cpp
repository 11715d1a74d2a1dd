// Ctrl+C at each step of the save of each output of each job, on Windows: the
// console handler (taken from the file seam's call table, since wine sends no
// console events) runs on a thread of its own, as the system runs it, while
// the job's thread is held at the step for a moment; then the process ends
// as the system ends it. Before the rename the temporary file goes and the
// old output stays; at the rename the handler waits for its end, and the new
// output is in place. Either way nothing else is left. Each case runs a few
// times, in a child that is this test program again.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "job_table.h"
#include "records/platform/program_path.h"
#include "records/platform/wide_text_win32.h"
#include "tests/support/file_call_faults.h"

namespace mobconv::reliability {
namespace {

constexpr wchar_t kChildCase[] = L"MOBCONV_TEST_CTRL_C_CASE";
constexpr wchar_t kChildFolder[] = L"MOBCONV_TEST_CTRL_C_FOLDER";
constexpr int kRuns = 3;
constexpr DWORD kNotEnded = 78;

struct Case {
    std::string name;
    const JobKind* job;
    std::size_t output;
    const test::SaveStep* step;
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const JobKind& job : JobKinds()) {
        for (std::size_t i = 0; i < job.writes.size(); ++i) {
            for (const test::SaveStep& step : test::SaveSteps()) {
                cases.push_back({std::string(job.name) + "_" + std::string(job.writes[i]) + "_" +
                                     std::string(step.name),
                                 &job, i, &step});
            }
        }
    }
    return cases;
}

std::wstring Variable(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(n);
    return value;
}

// Whether the job makes the step's call under the lock that the handler
// takes: it makes the temporary file and replaces the output under it.
bool HandlerWaitsForTheJob(const test::SaveStep& step) {
    return step.renames || step.name == "Create";
}

// In the child: Ctrl+C when the job's thread reaches the step.
[[noreturn]] void RunChild(const Case& c, const Layout& layout) {
    const std::string output(c.job->writes[c.output]);
    bool sent = false;
    const test::FaultyFileCalls calls({}, [&](std::string_view call, const std::string& path) {
        if (sent || !test::IsStepOf(*c.step, call, path, output)) return;
        sent = true;
        const test::ConsoleHandler handler = test::SetConsoleHandler();
        if (handler == nullptr) ::ExitProcess(kNotEnded);
        // The job waits until the handler's thread runs, however loaded the
        // machine. The temporary file is made, and the output replaced, under
        // the lock that the handler takes first, so at those steps the
        // handler waits for the job, which goes on after a moment. At the
        // others the handler ends the process without waiting, and the job
        // stays at the step until it does: a job let go on after a moment
        // could, on a loaded machine, finish its save before the handler's
        // thread got to its end.
        const HANDLE running = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread([handler, running] {
            ::SetEvent(running);
            // FALSE: the next handler, the system's, ends the process.
            if (!handler(CTRL_C_EVENT)) ::ExitProcess(STATUS_CONTROL_C_EXIT);
            ::ExitProcess(kNotEnded);
        }).detach();
        ::WaitForSingleObject(running, 10000);
        ::Sleep(HandlerWaitsForTheJob(*c.step) ? 300 : 30000);
    });
    c.job->run(layout);
    // A job that got to its end meanwhile (after its last rename) waits for
    // the handler's thread to end the process, as the system would.
    if (sent) ::Sleep(10000);
    ::ExitProcess(kNotEnded);
}

class ConsoleInterruptTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleInterruptTest, TheOutputIsOldOrNewAndNothingIsLeft) {
    const Case& c = GetParam();
    if (!Variable(kChildCase).empty()) {
        const std::string folder = platform::Narrow(Variable(kChildFolder));
        RunChild(c, Layout{folder + "in/", folder + "app/"});
    }
    const GoodRun good = RunGood(*c.job, 0);
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        ScratchDir scratch;
        const Layout layout = MakeLayout(scratch);
        WriteInputs(layout, 0);
        WriteFiles(layout.app, EarlierRun());

        std::wstring line =
            L"\"" + platform::Widen(platform::ProgramPath()) + L"\" --gtest_filter=" +
            platform::Widen(
                std::string(
                    ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                "." + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::SetEnvironmentVariableW(kChildCase, L"1");
        ::SetEnvironmentVariableW(kChildFolder, platform::Widen(scratch.Path() + "/").c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0,
                                              nullptr, nullptr, &startup, &process) != 0;
        ::SetEnvironmentVariableW(kChildCase, nullptr);
        ::SetEnvironmentVariableW(kChildFolder, nullptr);
        ASSERT_TRUE(started);
        ::WaitForSingleObject(process.hProcess, 60000);
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        EXPECT_EQ(static_cast<DWORD>(STATUS_CONTROL_C_EXIT), status);

        Files expected = EarlierRun();
        const std::size_t done = c.output + (c.step->renames ? 1 : 0);
        for (std::size_t i = 0; i < done; ++i) {
            const std::string name(c.job->writes[i]);
            expected[name] = good.outputs.at(name);
        }
        // After its last rename a job may have ended before the process did
        // (the survey deletes its check list then).
        const Files after = Snapshot(layout.app);
        if (done == c.job->writes.size() && after == good.folder) continue;
        // Where the handler waits for the job's lock (at the making of the
        // temporary file and at the rename), the lock does not go to the
        // waiting handler first: the job may save this output and then the
        // next ones, in order, before the process ends. Each output is then
        // new or old, never half, and nothing else is left.
        if (HandlerWaitsForTheJob(*c.step)) {
            Files further = expected;
            bool matched = after == good.folder;
            for (std::size_t i = done; i < c.job->writes.size() && !matched; ++i) {
                const std::string name(c.job->writes[i]);
                further[name] = good.outputs.at(name);
                matched = after == further;
            }
            if (matched) continue;
        }
        EXPECT_FILES(expected, after);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ConsoleInterruptTest, ::testing::ValuesIn(AllCases()),
                         RowName());

}  // namespace
}  // namespace mobconv::reliability
