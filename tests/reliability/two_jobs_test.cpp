// Two jobs in one program folder at once: the first is held at each of its
// renames in turn while the second starts. The second must wait for the
// whole of the first (it says so after about a second), and each must end as
// if they had run one after the other: the first job's files complete when the
// second saves its first file, the second job's outcome and files those of a
// run after the first.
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

constexpr char kWaitingNotice = 'w';

// The wait for the folder's lock, told to the parent.
class WaitTold final : public JobEvents {
    void WaitingForFolder(const std::string&) override { Notify(kWaitingNotice); }
};
constexpr int kNoticeSeconds = 20;

struct Case {
    std::string name;
    const JobKind* first;
    std::size_t stopAt;  // the first job's rename at which it is held
    const JobKind* second;
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"Names", "Names"},       {"Convert", "Convert"}, {"Survey", "Survey"},
        {"Names", "Convert"},     {"Convert", "Names"},   {"Survey", "SurveyStep"},
        {"SurveyStep", "Survey"},
    };
    std::vector<Case> cases;
    for (const auto& [first, second] : pairs) {
        const JobKind& job = Job(first);
        for (std::size_t i = 0; i < job.writes.size(); ++i) {
            cases.push_back({std::string(first) + "_at_" + std::string(job.writes[i]) + "_then_" +
                                 std::string(second),
                             &job, i, &Job(second)});
        }
    }
    return cases;
}

// The two jobs one after the other.
struct OneAfterTheOther {
    Outcome first;
    Files afterFirst;
    Outcome second;
    Files afterSecond;
};

// The outcome with the scratch folder's path as "@", so that runs in two
// scratch folders compare.
Outcome InPlace(Outcome outcome, const ScratchDir& scratch) {
    for (std::size_t at = outcome.message.find(scratch.Path()); at != std::string::npos;
         at = outcome.message.find(scratch.Path(), at + 1)) {
        outcome.message.replace(at, scratch.Path().size(), "@");
    }
    return outcome;
}

Outcome RunReporting(const JobKind& job, const Layout& layout, const ScratchDir& scratch) {
    std::string message;
    Outcome outcome = RunJob([&] { message = job.run(layout); });
    if (outcome.failure == "success") outcome.message = message;
    return InPlace(outcome, scratch);
}

OneAfterTheOther InTurn(const JobKind& first, const JobKind& second) {
    ScratchDir scratch;
    const Folders folders = MakeFolders(scratch);
    OneAfterTheOther run;
    run.first = RunReporting(first, folders.first, scratch);
    run.afterFirst = Snapshot(folders.first.app);
    run.second = RunReporting(second, folders.second, scratch);
    run.afterSecond = Snapshot(folders.first.app);
    return run;
}

// Set in each child before its job runs.
std::string stopAt;  // "/" + the output at whose rename the job stops
bool stopOnce = false;

void StopAtRename(std::string_view call, const std::string& target) {
    if (call != "renameat" || stopAt.empty()) return;
    if (target.size() >= stopAt.size() &&
        target.compare(target.size() - stopAt.size(), stopAt.size(), stopAt) == 0) {
        if (stopOnce) stopAt.clear();
        StopHere();
    }
}

void StopAtEveryRename(std::string_view call, const std::string&) {
    if (call != "renameat") return;
    static bool stopped = false;
    if (!stopped) StopHere();
    stopped = true;
}

class TwoJobsTest : public ::testing::TestWithParam<Case> {};

TEST_P(TwoJobsTest, TheSecondWaitsForTheWholeOfTheFirst) {
    const Case& c = GetParam();
    const OneAfterTheOther expected = InTurn(*c.first, *c.second);

    ScratchDir scratch;
    const Folders folders = MakeFolders(scratch);
    // In each child, for the rest of its life.
    std::unique_ptr<test::FaultyFileCalls> calls;
    JobChild first(
        [&] {
            stopAt = "/" + std::string(c.first->writes[c.stopAt]);
            calls = std::make_unique<test::FaultyFileCalls>(std::vector<test::CallFault>{},
                                                            StopAtRename);
        },
        [&] { return c.first->run(folders.first); });
    ASSERT_TRUE(first.WaitStopped()) << "the first job never reached its rename";

    JobChild second(
        [&] {
            calls = std::make_unique<test::FaultyFileCalls>(std::vector<test::CallFault>{},
                                                            StopAtEveryRename);
        },
        [&] {
            WaitTold told;
            return c.second->run(folders.second, JobContext(told));
        });
    EXPECT_TRUE(second.WaitForNotice(kWaitingNotice, kNoticeSeconds))
        << "the second job did not wait for the first";

    first.Continue();
    const Outcome firstOutcome = InPlace(first.Wait(), scratch);
    EXPECT_EQ(expected.first.failure, firstOutcome.failure);
    EXPECT_BYTES(expected.first.message, firstOutcome.message);

    if (second.WaitStopped()) {
        // At its first rename: the first job's files whole, and beside them
        // nothing but the second job's temporary file and the lock file.
        Files now = Snapshot(folders.first.app);
        EXPECT_EQ(1U, now.erase(std::string(platform::kLockFileName)));
        const std::vector<std::string> hidden = HiddenNames(now);
        ASSERT_EQ(1U, hidden.size());
        now.erase(hidden[0]);
        EXPECT_FILES(expected.afterFirst, now);
        second.Continue();
    }
    const Outcome secondOutcome = InPlace(second.Wait(), scratch);
    EXPECT_EQ(expected.second.failure, secondOutcome.failure);
    EXPECT_BYTES(expected.second.message, secondOutcome.message);
    EXPECT_FILES(expected.afterSecond, Snapshot(folders.first.app));
}

INSTANTIATE_TEST_SUITE_P(OneFolder, TwoJobsTest, ::testing::ValuesIn(AllCases()), RowName());

// A job whose folder cannot be locked goes on without the lock and says so:
// here the lock file's name is taken by a folder.
TEST(FolderLock, UnlockableFolderIsToldAndTheJobGoesOn) {
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    const GoodRun good = RunGood(JobKinds().front(), 0);
    const std::string lockName(platform::kLockFileName);
    MakeFolder(layout.app + lockName);
    // The system's text of why, letter by letter, to the parent.
    class NoLockTold final : public JobEvents {
        void NoFolderLock(const std::string&, platform::NoLockReason,
                          const std::string& systemText) override {
            for (const char c : systemText) Notify(c);
        }
    };
    JobChild child([] {},
                   [&] {
                       NoLockTold told;
                       return JobKinds().front().run(layout, JobContext(told));
                   });
    const Outcome outcome = child.Wait();
    EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
    for (const char c : SystemText(EISDIR)) EXPECT_TRUE(child.WaitForNotice(c, 1));
    EXPECT_FILES((Files{{"mob_jp.txt", good.outputs.at("mob_jp.txt")}, {lockName, "<folder>"}}),
                 Snapshot(layout.app));
}

}  // namespace
}  // namespace mobconv::reliability
