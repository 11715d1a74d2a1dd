// A program folder where the job may write its existing outputs but create no
// file (mode 0555, the outputs 0666, the job run as nobody when the tests run
// as root): every job writes its outputs in place, whole, and leaves nothing
// else; an output that does not exist yet cannot be made and is the create
// failure, with the outputs before it written.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "job_table.h"
#include "reliability_support.h"

namespace mobconv::reliability {
namespace {

struct Case {
    std::string name;
    const JobKind* job;
    bool missing;  // the job's last output not there beforehand
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const JobKind& job : JobKinds()) {
        cases.push_back({std::string(job.name) + "_AllThere", &job, false});
        cases.push_back({std::string(job.name) + "_LastMissing", &job, true});
    }
    return cases;
}

class InPlaceTest : public ::testing::TestWithParam<Case> {};

TEST_P(InPlaceTest, ExistingOutputsAreWrittenInPlace) {
    const Case& c = GetParam();
    const JobKind& job = *c.job;
    const GoodRun good = RunGood(job, 0);
    const std::string last(job.writes.back());

    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    Files before = EarlierRun();
    if (c.missing) before.erase(last);
    WriteFiles(layout.app, before);
    for (const auto& entry : before) {
        ASSERT_EQ(0, ::chmod((layout.app + entry.first).c_str(), 0666));
    }
    ASSERT_EQ(0, ::chmod(layout.app.c_str(), 0555));
    const ChildRun child = RunInChild(BecomeUnprivileged, [&] { job.run(layout); });
    const Files after = Snapshot(layout.app);
    ASSERT_EQ(0, ::chmod(layout.app.c_str(), 0755));
    if (child.skipped) GTEST_SKIP() << child.skipReason;

    Files expected = before;
    for (const std::string_view name : job.writes) {
        if (name == last && c.missing) break;
        expected[std::string(name)] = good.outputs.at(std::string(name));
    }
    if (c.missing) {
        EXPECT_EQ("EFCreateError", child.outcome.failure) << Hex(child.outcome.message);
        EXPECT_BYTES(CreateFailure(layout.app + last, SystemText(EACCES)), child.outcome.message);
    } else {
        EXPECT_EQ("success", child.outcome.failure) << Hex(child.outcome.message);
        // The survey cannot delete its check list in such a folder.
        for (const auto& entry : good.folder) {
            if (!expected.count(entry.first)) expected[entry.first] = entry.second;
        }
    }
    EXPECT_FILES(expected, after);
}

INSTANTIATE_TEST_SUITE_P(EveryJob, InPlaceTest, ::testing::ValuesIn(AllCases()), RowName());

}  // namespace
}  // namespace mobconv::reliability
