// The in-place save (a folder where the job may write its outputs but make
// no file) under the two things that no call table can fail: a signal in the
// middle of it, and a second job at once.
//
// Signals: a save in a forked child, ended at the copy of the old bytes
// (before the output is touched) or at the cut after the new bytes were
// written (in the middle of the overwrite). SIGINT waits for the overwrite
// to end and leaves nothing in the temporary folder; SIGKILL before it leaves
// the output whole; SIGKILL in the middle, the one case left, leaves the
// output mixed and the old bytes whole in the temporary folder.
//
// Two jobs: each job twice at once in a program folder of mode 0555 with
// outputs of 0666 (as nobody when the tests run as root), the first stopped
// at its first write to each of its outputs in turn; the second must wait
// for the whole of it, and the folder ends as the two jobs one after the
// other leave it.
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "job_table.h"
#include "jobs/stat_converter.h"
#include "process_support.h"
#include "records/file_system.h"
#include "tests/support/file_call_faults.h"
#include "tests/support/platform.h"
#include "tests/support/told_events.h"

namespace mobconv::reliability {
namespace {

constexpr std::string_view kName = "mob_jp_stat_db.txt";
constexpr std::string_view kKeptPrefix = "mobconv-kept-";

struct SignalRow {
    std::string name;
    int signal;
    bool inOverwrite;  // at the cut; else at the copy of the old bytes
};
void PrintTo(const SignalRow& row, std::ostream* os) { *os << row.name; }

class InPlaceSignal : public ::testing::TestWithParam<SignalRow> {};

TEST_P(InPlaceSignal, OnlyAKillInTheMiddleLeavesAMixedOutput) {
    const SignalRow& row = GetParam();
    ScratchDir scratch;
    MakeFolder(scratch / "tmp");
    const std::string output = scratch / std::string(kName);
    const std::string old(300000, 'o');
    const std::string bytes(200000, 'n');  // shorter: the old tail is there until the cut
    WriteFile(output, old);

    std::unique_ptr<test::FaultyFileCalls> calls;  // in the child, for the rest of its life
    JobChild child(
        [&] {
            test::SetTemporaryFolder(scratch / "tmp");
            calls = std::make_unique<test::FaultyFileCalls>(
                std::vector<test::CallFault>{{"openat", 13, 0, test::kEveryTime, kName}},
                [&](std::string_view call, const std::string& path) {
                    const bool at = row.inOverwrite
                                        ? call == "ftruncate" && path == output
                                        : call == "write" && path.find(std::string(kKeptPrefix)) !=
                                                                 std::string::npos;
                    if (at) ::raise(row.signal);
                });
        },
        [&] {
            fs::ReplaceFile(output, bytes);
            return std::string();
        });
    EXPECT_EQ("signal " + std::to_string(row.signal), child.Wait().failure);

    const Files left = Snapshot(scratch / "tmp/");
    const std::string now = ReadFile(output).value_or("<none>");
    if (row.signal != SIGKILL) {
        // The overwrite, once begun, ends first; the copy goes either way.
        EXPECT_TRUE(now == (row.inOverwrite ? bytes : old));
        EXPECT_FILES(Files{}, left);
    } else if (!row.inOverwrite) {
        EXPECT_TRUE(now == old);
    } else {
        // The documented case: new at the head, old at the tail, and the old
        // bytes whole beside the other files of the temporary folder.
        EXPECT_TRUE(now == bytes + old.substr(bytes.size()));
        ASSERT_EQ(1U, left.size());
        EXPECT_TRUE(left.begin()->first.starts_with(kKeptPrefix)) << left.begin()->first;
        EXPECT_TRUE(left.begin()->first.ends_with("-" + std::string(kName)));
        EXPECT_TRUE(left.begin()->second == old);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, InPlaceSignal,
                         ::testing::Values(SignalRow{"IntBefore", SIGINT, false},
                                           SignalRow{"IntInTheMiddle", SIGINT, true},
                                           SignalRow{"TermInTheMiddle", SIGTERM, true},
                                           SignalRow{"KillBefore", SIGKILL, false},
                                           SignalRow{"KillInTheMiddle", SIGKILL, true}),
                         RowName());

// The folder opened again for the scratch folder's removal, whatever the test did.
struct Reopened {
    std::string folder;
    ~Reopened() { ::chmod(folder.c_str(), 0755); }
};

// A convert that fails at its last record, after more converted text than
// memory keeps: in such a folder, as anywhere, its outputs stay as they were.
TEST(InPlaceFailure, AConvertThatFailsLateLeavesItsOutputsAsTheyWere) {
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    // UTF-8 (the mark), and at the end a character that code page 932 lacks.
    std::string statDb = "\xEF\xBB\xBF";
    for (int i = 0; i < 250000; ++i) {
        statDb += std::to_string(1000 + i) + ",MONSTER_" + std::to_string(i) + ",1,2,3,4,5\r\n";
    }
    statDb += "9,\xF0\x9F\x98\x80,1\r\n";
    WriteFile(layout.in + "stat.txt", statDb);
    WriteFiles(layout.app, EarlierRun());
    for (const auto& entry : EarlierRun()) {
        ASSERT_EQ(0, ::chmod((layout.app + entry.first).c_str(), 0666));
    }
    ASSERT_EQ(0, ::chmod(layout.app.c_str(), 0555));
    const Reopened reopened{layout.app};
    const ChildRun child =
        RunInChild(BecomeUnprivileged, [&] { ConvertStatDb(layout.in + "stat.txt", layout.app); });
    if (child.skipped) GTEST_SKIP() << child.skipReason;
    EXPECT_EQ("EFOpenError", child.outcome.failure) << Hex(child.outcome.message);
    EXPECT_FILES(EarlierRun(), Snapshot(layout.app));
}

constexpr char kWaitingNotice = 'w';
constexpr int kNoticeSeconds = 20;

// The program folder as an earlier run left it, its files 0666, the folder
// 0555; each job's inputs of their own.
Folders MakeProtectedFolders(const ScratchDir& scratch) {
    const Folders folders = MakeFolders(scratch);
    for (const auto& entry : EarlierRun()) {
        ::chmod((folders.first.app + entry.first).c_str(), 0666);
    }
    ::chmod(folders.first.app.c_str(), 0555);
    return folders;
}

struct TwoJobsRow {
    std::string name;
    const JobKind* job;
    std::size_t stopAt;  // the output at whose first write the first job stops
};
void PrintTo(const TwoJobsRow& row, std::ostream* os) { *os << row.name; }

std::vector<TwoJobsRow> TwoJobsRows() {
    std::vector<TwoJobsRow> rows;
    for (const std::string_view name : {"Names", "Convert", "Survey"}) {
        const JobKind& job = Job(name);
        for (std::size_t i = 0; i < job.writes.size(); ++i) {
            rows.push_back({std::string(name) + "_at_" + std::string(job.writes[i]), &job, i});
        }
    }
    return rows;
}

class InPlaceTwoJobs : public ::testing::TestWithParam<TwoJobsRow> {};

TEST_P(InPlaceTwoJobs, TheSecondWaitsForTheWholeOfTheFirst) {
    const JobKind& job = *GetParam().job;
    const std::string stopOutput(job.writes[GetParam().stopAt]);

    // The two one after the other.
    Files afterFirst;
    Files expected;
    {
        ScratchDir scratch;
        const Folders folders = MakeProtectedFolders(scratch);
        const Reopened reopened{folders.first.app};
        JobChild first(BecomeUnprivileged, [&] { return job.run(folders.first); });
        const Outcome firstOutcome = first.Wait();
        if (firstOutcome.failure == "skip") GTEST_SKIP() << firstOutcome.message;
        ASSERT_EQ("success", firstOutcome.failure) << Hex(firstOutcome.message);
        afterFirst = Snapshot(folders.first.app);
        JobChild second(BecomeUnprivileged, [&] { return job.run(folders.second); });
        const Outcome secondOutcome = second.Wait();
        ASSERT_EQ("success", secondOutcome.failure) << Hex(secondOutcome.message);
        expected = Snapshot(folders.first.app);
    }

    ScratchDir scratch;
    const Folders folders = MakeProtectedFolders(scratch);
    const Reopened reopened{folders.first.app};
    std::unique_ptr<test::FaultyFileCalls> calls;
    JobChild first(
        [&] {
            BecomeUnprivileged();
            calls = std::make_unique<test::FaultyFileCalls>(
                std::vector<test::CallFault>{},
                [&, stopped = false](std::string_view call, const std::string& path) mutable {
                    if (stopped || call != "write" || !path.ends_with("/" + stopOutput)) return;
                    stopped = true;
                    StopHere();
                });
        },
        [&] { return job.run(folders.first); });
    ASSERT_TRUE(first.WaitStopped()) << "the first job never wrote its output";

    JobChild second([&] { BecomeUnprivileged(); },
                    [&] {
                        test::ToldEvents events;
                        events.onWait = [](const std::string&) { Notify(kWaitingNotice); };
                        return job.run(folders.second, JobContext(events));
                    });
    EXPECT_TRUE(second.WaitForNotice(kWaitingNotice, kNoticeSeconds))
        << "the second job did not wait for the first";
    // The first job's outputs before the one it is stopped at are new; the
    // second has touched nothing.
    Files now = EarlierRun();
    for (std::size_t i = 0; i < GetParam().stopAt; ++i) {
        const std::string done(job.writes[i]);
        now[done] = afterFirst.at(done);
    }
    EXPECT_FILES(now, Snapshot(folders.first.app));

    first.Continue();
    const Outcome firstOutcome = first.Wait();
    EXPECT_EQ("success", firstOutcome.failure) << Hex(firstOutcome.message);
    const Outcome secondOutcome = second.Wait();
    EXPECT_EQ("success", secondOutcome.failure) << Hex(secondOutcome.message);
    EXPECT_FILES(expected, Snapshot(folders.first.app));
}

INSTANTIATE_TEST_SUITE_P(EveryJob, InPlaceTwoJobs, ::testing::ValuesIn(TwoJobsRows()), RowName());

}  // namespace
}  // namespace mobconv::reliability
