// A job ended by a signal while one of its temporary files exists (held at
// the rename of each output in turn): SIGINT, SIGTERM and SIGHUP leave no
// stray file and every old output whole; after SIGKILL the temporary file
// stays, and the next job in the folder removes it, and only it.
#include <signal.h>

#include <string>
#include <vector>

#include "job_table.h"
#include "process_support.h"
#include "records/file_system.h"
#include "records/platform/folder_lock.h"
#include "records/temporary_names.h"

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
    std::size_t output;  // the rename at which the signal comes
    const SignalRow* signal;
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const JobKind& job : JobKinds()) {
        for (std::size_t i = 0; i < job.writes.size(); ++i) {
            for (const SignalRow& signal : kSignals) {
                cases.push_back({std::string(job.name) + "_" + std::string(job.writes[i]) + "_" +
                                     std::string(signal.name),
                                 &job, i, &signal});
            }
        }
    }
    return cases;
}

// Set in the child before the job runs.
std::string signalAt;  // the output at whose rename the signal comes
int signalToRaise = 0;

void RaiseAtRename(const std::string& target) {
    if (target.size() >= signalAt.size() &&
        target.compare(target.size() - signalAt.size(), signalAt.size(), signalAt) == 0) {
        ::raise(signalToRaise);
    }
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

    JobChild child(
        [&] {
            signalAt = "/" + output;
            signalToRaise = c.signal->signal;
            fs::SetCommitHook(RaiseAtRename);
        },
        [&] { return job.run(layout); });
    EXPECT_EQ("signal " + std::to_string(c.signal->signal), child.Wait().failure);

    Files expected = before;
    for (std::size_t i = 0; i < c.output; ++i) {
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
    EXPECT_EQ("", after.at(std::string(fs::kLockFileName)));
    after.erase(std::string(fs::kLockFileName));
    std::vector<std::string> stray;
    for (const auto& entry : after) {
        if (!expected.count(entry.first)) stray.push_back(entry.first);
    }
    ASSERT_EQ(1U, stray.size());
    EXPECT_TRUE(IsTemporaryNameOf(stray[0], output)) << stray[0];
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
