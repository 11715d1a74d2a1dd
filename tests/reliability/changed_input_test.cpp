// Inputs that do not hold still while a job reads them: a file whose read
// has nothing to give (EAGAIN), one cut, grown, rewritten or replaced between
// two of its reads, and one of a short text and a sparse tail of 30 GB. Each
// against every file of every job: a clear failure that names the file and
// changes nothing, or (the sparse tail, all zeros after a NUL) the very
// outputs of the text alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "job_table.h"
#include "reliability_support.h"
#include "tests/support/file_call_faults.h"

namespace mobconv::reliability {
namespace {

// 読み込み中に変更されました
constexpr std::string_view kChangedText =
    "\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x92\x86\x82\xC9\x95\xCF\x8DX\x82\xB3\x82\xEA\x82\xDC\x82\xB5"
    "\x82\xBD";

const JobKind& JobNamed(std::string_view name) {
    for (const JobKind& job : JobKinds()) {
        if (job.name == name) return job;
    }
    throw std::logic_error("no such job");
}

// One file that a job reads, relative to the scratch folder.
struct JobInput {
    std::string_view name;
    std::string_view job;
    std::string_view file;
    bool streamed;  // read piece by piece (else whole)
};

// Rows print as their names in test listings.
void PrintTo(const JobInput& row, std::ostream* os) { *os << row.name; }

const JobInput kJobInputs[] = {
    {"Names_stat", "Names", "in/stat.txt", true},
    {"Convert_stat", "Convert", "in/stat.txt", true},
    {"Convert_names", "Convert", "app/mob_jp.txt", false},
    {"Survey_stat", "Survey", "in/stat.txt", true},
    {"Survey_firstFile", "Survey", "in/db/mob_drop_db.txt", false},
    {"Survey_lastFile", "Survey", "in/db/summon_slave.txt", false},
    {"SurveyStep_checkList", "SurveyStep", "app/mob_jp_chk.txt", false},
    {"SurveyStep_firstFile", "SurveyStep", "in/db/mob_drop_db.txt", false},
};

// The program folder after a job that failed reading `row`'s file: as the
// earlier run left it, but for the check list that the survey had saved
// before it read the database.
Files FolderAfterFailure(const JobInput& row) {
    Files expected = EarlierRun();
    if (row.job == "Survey" && row.file.starts_with("in/db/")) {
        expected["mob_jp_chk.txt"] = RunGood(JobNamed(row.job), 0).outputs.at("mob_jp_chk.txt");
    }
    return expected;
}

void ReplaceWith(const std::string& path, std::string_view bytes) {
    WriteFile(path + ".new", bytes);
    ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
}

// What happens to the file just before its second read: the first read (of
// the whole file, or of the head that a streamed reader looks at) has been
// made, the end not yet seen.
enum class Change { kCut, kGrown, kRewritten, kReplaced };

struct ChangeCase {
    std::string_view name;
    Change change;
};
void PrintTo(const ChangeCase& row, std::ostream* os) { *os << row.name; }

const ChangeCase kChanges[] = {
    {"cut", Change::kCut},
    {"grown", Change::kGrown},
    {"rewrittenSameSize", Change::kRewritten},
    {"replaced", Change::kReplaced},
};

void Apply(Change change, const std::string& path) {
    const std::string before = *ReadFile(path);
    switch (change) {
        case Change::kCut:
            ASSERT_EQ(0, ::truncate(path.c_str(), static_cast<off_t>(before.size() / 2)));
            break;
        case Change::kGrown:
            WriteFile(path, before + "GROWN,1,2\r\n");
            break;
        case Change::kRewritten: {
            const int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(1, ::pwrite(fd, "#", 1, 0));
            ::close(fd);
            break;
        }
        case Change::kReplaced:
            ReplaceWith(path, before.substr(0, before.size() / 2));
            break;
    }
}

class ChangedInputTest : public ::testing::TestWithParam<std::tuple<JobInput, ChangeCase>> {};

TEST_P(ChangedInputTest, FailsNamingTheFileAndWritesNothing) {
    const auto& [row, change] = GetParam();
    const JobKind& job = JobNamed(row.job);
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());
    const std::string path = scratch / std::string(row.file);

    unsigned reads = 0;
    bool changed = false;
    Outcome outcome;
    {
        const test::FaultyFileCalls calls({}, [&](std::string_view call, const std::string& at) {
            if (call != "read" || at != path || changed) return;
            if (++reads == 2) {
                Apply(change.change, path);
                changed = true;
            }
        });
        outcome = RunJob([&] { job.run(layout); });
    }

    ASSERT_TRUE(changed);
    EXPECT_EQ("EFOpenError", outcome.failure) << Hex(outcome.message);
    EXPECT_BYTES(OpenFailure(path, kChangedText), outcome.message);
    Files expected = FolderAfterFailure(row);
    // An input of the program folder stays as the test changed it.
    if (row.file.starts_with("app/")) expected[std::string(row.file.substr(4))] = *ReadFile(path);
    EXPECT_FILES(expected, Snapshot(layout.app));
}

INSTANTIATE_TEST_SUITE_P(EachFileOfEachJob, ChangedInputTest,
                         ::testing::Combine(::testing::ValuesIn(kJobInputs),
                                            ::testing::ValuesIn(kChanges)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::string(std::get<1>(row.param).name);
                         });

// A UTF-8 input that another file replaces while the reader, having met its
// first non-ASCII bytes, reads it a second time to judge it: the verdict
// would be on the other file's bytes.
TEST(ChangedInput, ReplacedBeforeTheUtf8ReadersSecondReading) {
    for (const std::string_view jobName : {"Names", "Convert", "Survey"}) {
        SCOPED_TRACE(jobName);
        const JobKind& job = JobNamed(jobName);
        ScratchDir scratch;
        const Layout layout = MakeLayout(scratch);
        WriteInputs(layout, 0);
        WriteFiles(layout.app, EarlierRun());
        const std::string path = layout.in + "stat.txt";
        WriteFile(path, "1000,NAME0,\xE5\x90\x8D\xE5\x89\x8D,5\r\n1001,NAME1,x,5\r\n");  // 名前

        unsigned reads = 0;
        bool replaced = false;
        Outcome outcome;
        {
            const test::FaultyFileCalls calls({}, [&](std::string_view call,
                                                      const std::string& at) {
                if (at != path || replaced) return;
                if (call == "read") ++reads;
                if (call == "open" && reads >= 2) {
                    ReplaceWith(path, "1000,NAME0,\x96\xBC\x91\x4F,5\r\n");  // 名前, code page 932
                    replaced = true;
                }
            });
            outcome = RunJob([&] { job.run(layout); });
        }

        ASSERT_TRUE(replaced);
        EXPECT_EQ("EFOpenError", outcome.failure) << Hex(outcome.message);
        EXPECT_BYTES(OpenFailure(path, kChangedText), outcome.message);
        EXPECT_FILES(EarlierRun(), Snapshot(layout.app));
    }
}

// A file whose every read says "try again" (as /proc/kmsg does for a reader
// that opened it without blocking): the first read fails, no read is retried.
class EagainInputTest : public ::testing::TestWithParam<JobInput> {};

TEST_P(EagainInputTest, FailsAtOnceNamingTheFile) {
    const JobInput& row = GetParam();
    const JobKind& job = JobNamed(row.job);
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());
    const std::string path = scratch / std::string(row.file);
    const std::string name = path.substr(path.rfind('/') + 1);

    unsigned reads = 0;
    Outcome outcome;
    {
        const test::FaultyFileCalls calls({{"read", EAGAIN, 0, test::kEveryTime, name}},
                                          [&](std::string_view call, const std::string& at) {
                                              if (call == "read" && at == path) ++reads;
                                          });
        outcome = RunJob([&] { job.run(layout); });
    }

    EXPECT_EQ(1u, reads);
    EXPECT_EQ("EFOpenError", outcome.failure) << Hex(outcome.message);
    EXPECT_BYTES(OpenFailure(path, SystemText(EAGAIN)), outcome.message);
    EXPECT_FILES(FolderAfterFailure(row), Snapshot(layout.app));
}

INSTANTIATE_TEST_SUITE_P(EachFileOfEachJob, EagainInputTest, ::testing::ValuesIn(kJobInputs),
                         RowName());

// A short text and then 30 GB of a sparse tail, which reads as zeros: the
// text ends at the first of them, so the job reads nothing of the tail and
// writes what it writes for the text alone, whatever memory it may take.
class SparseTailTest : public ::testing::TestWithParam<JobInput> {};

TEST_P(SparseTailTest, ReadsTheTextAlone) {
    const JobInput& row = GetParam();
    const JobKind& job = JobNamed(row.job);
    const GoodRun good = RunGood(job, 0);
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());
    if (job.writes.front() == "mob_jp_chk.txt") {
        // As RunGood does: the check list that the survey's first step saves.
        WriteFile(layout.app + "mob_jp_chk.txt", good.outputs.at("mob_jp_chk.txt"));
    }
    const std::string path = scratch / std::string(row.file);
    const off_t size = static_cast<off_t>(ReadFile(path)->size());
    constexpr off_t kTail = off_t{30} << 30;
    struct stat st {};
    if (::truncate(path.c_str(), size + kTail) != 0 || ::stat(path.c_str(), &st) != 0 ||
        st.st_blocks > 2048) {
        const bool putBack = ::truncate(path.c_str(), size) == 0;
        GTEST_SKIP() << "no sparse file of 30 GB here"
                     << (putBack ? "" : " (nor its size put back)");
    }

    const Outcome outcome = RunJob([&] { job.run(layout); });
    // The tail off again before the folder is read back whole.
    ASSERT_TRUE(::truncate(path.c_str(), size) == 0 ||
                errno == ENOENT);  // the survey deletes its check list

    EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
    EXPECT_FILES(good.folder, Snapshot(layout.app));
}

INSTANTIATE_TEST_SUITE_P(EachFileOfEachJob, SparseTailTest, ::testing::ValuesIn(kJobInputs),
                         RowName());

}  // namespace
}  // namespace mobconv::reliability
