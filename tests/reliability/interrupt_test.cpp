// A job ended by a signal at each step of the save of each output in turn
// (the temporary file made, written, flushed, renamed; the signal comes from
// the file seam's call table): SIGINT, SIGTERM and SIGHUP leave no stray file
// and every output whole, old or new; a signal during the rename waits for
// its end. After SIGKILL at the rename the temporary file stays, and the next
// job in the folder removes it, and only it.
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "job_table.h"
#include "process_support.h"
#include "records/file_system.h"
#include "records/platform/folder_lock.h"
#include "records/text/temporary_names.h"
#include "tests/support/file_call_faults.h"

namespace mobconv::reliability {
namespace {

struct SignalRow {
    int signal;
    std::string_view name;
};

constexpr SignalRow kSignals[] = {
    {SIGINT, "Int"},
    {SIGTERM, "Term"},
    {SIGHUP, "Hup"},
    {SIGKILL, "KillThenRunAgain"},
};

struct Case {
    std::string name;
    const JobKind* job;
    std::size_t output;  // the save at which the signal comes
    const test::SaveStep* step;
    const SignalRow* signal;
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const JobKind& job : JobKinds()) {
        for (std::size_t i = 0; i < job.writes.size(); ++i) {
            for (const test::SaveStep& step : test::SaveSteps()) {
                for (const SignalRow& signal : kSignals) {
                    // SIGKILL cannot wait: only at the rename, where it
                    // leaves the one temporary file.
                    if (signal.signal == SIGKILL && !step.renames) continue;
                    cases.push_back({std::string(job.name) + "_" + std::string(job.writes[i]) +
                                         "_" + std::string(step.name) + "_" +
                                         std::string(signal.name),
                                     &job, i, &step, &signal});
                }
            }
        }
    }
    return cases;
}

// Hidden files a user keeps beside the outputs, with names close to those of
// the temporary files; no job may remove them.
Files Bystanders() {
    return {
        {".mob_jp.txt.bak", "a user's backup\r\n"},
        {".mo~short", "a user's file\r\n"},
        {".Err~abc-12", "a user's file\r\n"},
        {"mo~abcdefg", "a user's file\r\n"},
    };
}

Files With(Files base, const Files& more) {
    for (const auto& [name, bytes] : more) base[name] = bytes;
    return base;
}

class InterruptTest : public ::testing::TestWithParam<Case> {};

TEST_P(InterruptTest, LeavesNoStrayFileAndEveryOldOutputWhole) {
    const Case& c = GetParam();
    const JobKind& job = *c.job;
    const std::string output(job.writes[c.output]);
    const GoodRun good = RunGood(job, 0);

    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    const Files before = With(EarlierRun(), Bystanders());
    WriteFiles(layout.app, before);

    std::unique_ptr<test::FaultyFileCalls> calls;
    JobChild child(
        [&] {
            calls = std::make_unique<test::FaultyFileCalls>(
                std::vector<test::CallFault>{},
                [&](std::string_view call, const std::string& path) {
                    if (test::IsStepOf(*c.step, call, path, output)) ::raise(c.signal->signal);
                });
        },
        [&] { return job.run(layout); });
    EXPECT_EQ("signal " + std::to_string(c.signal->signal), child.Wait().failure);

    Files expected = before;
    const std::size_t renamed = c.step->renames && c.signal->signal != SIGKILL ? 1 : 0;
    for (std::size_t i = 0; i < c.output + renamed; ++i) {
        const std::string done(job.writes[i]);
        expected[done] = good.outputs.at(done);
    }
    Files after = Snapshot(layout.app);
    if (c.signal->signal != SIGKILL) {
        EXPECT_FILES(expected, after);
        return;
    }
    // Nothing could clean up after SIGKILL: the one temporary file is left,
    // and the empty lock file, which the next job takes and removes.
    EXPECT_EQ("", after.at(std::string(platform::kLockFileName)));
    after.erase(std::string(platform::kLockFileName));
    std::vector<std::string> stray;
    for (const auto& entry : after) {
        if (!expected.count(entry.first)) stray.push_back(entry.first);
    }
    ASSERT_EQ(1U, stray.size());
    EXPECT_TRUE(text::IsTemporaryNameOf(stray[0], output)) << stray[0];
    after.erase(stray[0]);
    EXPECT_FILES(expected, after);

    std::string message;
    const Outcome again = RunJob([&] { message = job.run(layout); });
    EXPECT_EQ("success", again.failure) << Hex(again.message);
    EXPECT_BYTES(good.message, message);
    EXPECT_FILES(With(good.folder, Bystanders()), Snapshot(layout.app));
}

INSTANTIATE_TEST_SUITE_P(EveryRename, InterruptTest, ::testing::ValuesIn(AllCases()), RowName());

}  // namespace
}  // namespace mobconv::reliability
