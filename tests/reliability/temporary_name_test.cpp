// The temporary file of a save: never longer than its output's name, so that
// an output whose full path is just within the system's limit is savable; and
// recognised by the next job as its own, which no other name is.
#include <limits.h>

#include <string>

#include "job_table.h"
#include "records/text/temporary_names.h"

namespace mobconv::reliability {
namespace {

struct LengthRow {
    const char* name;
    std::string_view output;
    std::string_view temporary;  // with "R" for each random character
};

constexpr LengthRow kLengths[] = {
    {"NameList", "mob_jp.txt", ".mo~RRRRRR"},
    {"ErrorList", "Error.txt", ".E~RRRRRR"},
    {"EightBytes", "abcd.txt", ".~RRRRRR"},
    {"FiveBytes", "a.txt", ".~RRR"},
    {"ThreeBytes", "abc", ".~R"},
    {"OneByteTakesThree", "a", ".~R"},
};

TEST(TemporaryName, IsNoLongerThanItsOutputsName) {
    for (const LengthRow& row : kLengths) {
        SCOPED_TRACE(row.name);
        const std::string output(row.output);
        const std::string random(text::TemporaryRandomLength(output), 'R');
        EXPECT_EQ(row.temporary, text::TemporaryName(output, random));
    }
    const std::string longest(255, 'n');
    EXPECT_EQ(255U,
              text::TemporaryName(longest, std::string(text::TemporaryRandomLength(longest), 'R'))
                  .size());
}

struct OursRow {
    const char* name;
    std::string_view output;
    std::string_view candidate;
    bool ours;
};

constexpr OursRow kOurs[] = {
    {"Current", "mob_jp.txt", ".mo~a1B2c3", true},
    {"Earlier", "mob_jp.txt", ".mob_jp.txt.a1B2c3", true},
    {"OtherOutputs", "Error.txt", ".mo~a1B2c3", false},
    {"TooShort", "mob_jp.txt", ".mo~a1B2c", false},
    {"TooLong", "mob_jp.txt", ".mo~a1B2c3d", false},
    {"NotRandom", "mob_jp.txt", ".mo~a1B-c3", false},
    {"EarlierTooShort", "mob_jp.txt", ".mob_jp.txt.bak", false},
    {"NotHidden", "mob_jp.txt", "mo~a1B2c3x", false},
    {"TheOutputItself", "mob_jp.txt", "mob_jp.txt", false},
};

TEST(TemporaryName, IsRecognisedAsOursAndNothingElseIs) {
    for (const OursRow& row : kOurs) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.ours, text::IsTemporaryNameOf(row.candidate, row.output));
    }
}

// A program folder so deep that the job's longest output's full path is one
// byte short of PATH_MAX: the longest path that the system takes.
class LongPathTest : public ::testing::TestWithParam<JobKind> {};

TEST_P(LongPathTest, OutputJustWithinTheLimitIsSaved) {
    const JobKind& job = GetParam();
    const GoodRun good = RunGood(job, 0);
    std::size_t longest = 0;
    for (const auto* names : {&job.writes, &job.reads}) {
        for (const std::string_view name : *names) longest = std::max(longest, name.size());
    }

    ScratchDir scratch;
    Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    const std::size_t wanted = PATH_MAX - 1 - longest;
    std::string folder = scratch.Folder();
    while (folder.size() < wanted) {
        const std::size_t left = wanted - folder.size();
        // Each step a name and its "/"; never leave a step too short for one.
        const std::size_t step = left > 201 ? 200 : left - 1;
        folder += std::string(step, 'd') + "/";
        MakeFolder(folder);
    }
    ASSERT_EQ(wanted, folder.size());
    layout.app = folder;
    // Of the earlier files, those that the system takes: the job's own.
    Files earlier;
    for (const auto& entry : EarlierRun()) {
        if (folder.size() + entry.first.size() < PATH_MAX) earlier.insert(entry);
    }
    WriteFiles(layout.app, earlier);
    Files expected;
    for (const auto& entry : good.folder) {
        if (folder.size() + entry.first.size() < PATH_MAX) expected.insert(entry);
    }

    std::string message;
    const Outcome outcome = RunJob([&] { message = job.run(layout); });
    EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
    EXPECT_BYTES(good.message, message);
    EXPECT_FILES(expected, Snapshot(layout.app));
}

INSTANTIATE_TEST_SUITE_P(EveryJob, LongPathTest, ::testing::ValuesIn(JobKinds()),
                         [](const ::testing::TestParamInfo<JobKind>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace mobconv::reliability
