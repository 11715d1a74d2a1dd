// The thread choice: made once for a job, from the sum of all its input.
#include "jobs/job_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "job_test_support.h"
#include "jobs/survey.h"
#include "records/platform/threads.h"
#include "tests/support/job_outputs.h"

namespace mobconv::test {
namespace {

// What a large input gets at the default: the machine's processors, at most
// what pays.
int MachineThreads() {
    // hardware_concurrency may return 0 when the count is unknown, and the lower bound turns that
    // into 1. std::clamp needs its bounds in order, so MostThreadsThatPay must not go below 1.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                      platform::MostThreadsThatPay());
}

struct ChoiceCase {
    std::string_view name;
    // 0 leaves the choice to the input's size; the rows with 1, 2 and 256 expect just that count.
    int asked;  // JobThreads::count
    std::uint64_t inputBytes;
    // The machine's count is known only at run time and the table is constexpr, so 0 marks the
    // rows that the test fills in.
    int expected;  // 0: MachineThreads()
};

void PrintTo(const ChoiceCase& row, std::ostream* os) { *os << row.name; }

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The threshold itself is included: kThreadedBytes - 1 gives one thread and kThreadedBytes the
// machine's count. A size of 0 means unknown and also gives one. A count asked for stands, be it 2
// for a single byte or 256.
constexpr ChoiceCase kChoiceCases[] = {
    {"size_unknown", 0, 0, 1},
    {"one_byte_below_the_threshold", 0, kThreadedBytes - 1, 1},
    {"at_the_threshold", 0, kThreadedBytes, 0},
    {"far_above_it", 0, 64 * kGiB, 0},
    {"one_asked_for_a_large_input", 1, 64 * kGiB, 1},
    {"two_asked_for_a_small_input", 2, 1, 2},
    {"more_asked_than_pay", 256, kThreadedBytes, 256},
};

class ThreadChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ThreadChoice, FollowsTheCountAskedElseTheInputsSize) {
    const ChoiceCase& row = GetParam();
    const int expected = row.expected == 0 ? MachineThreads() : row.expected;
    EXPECT_EQ(ThreadsFor(JobThreads{row.asked}, row.inputBytes), expected);
    // 4096 is only a marker here: ThreadsForJob settles the count and must hand the chunk size on
    // unchanged.
    const JobThreads job = ThreadsForJob(JobThreads{row.asked, 4096}, row.inputBytes);
    EXPECT_EQ(job.count, expected);
    EXPECT_EQ(job.chunkBytes, 4096u);
    // Once decided, the steps keep the count whatever their own file's size.
    EXPECT_EQ(ThreadsFor(job, 0), expected);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ThreadChoice, testing::ValuesIn(kChoiceCases), RowName{});

// A step on a file: no more threads than the file has chunks.
struct ChunksCase {
    std::string_view name;
    int threads;
    std::uint64_t bytes;
    int expected;
};

void PrintTo(const ChunksCase& row, std::ostream* os) { *os << row.name; }

// Bytes are rounded up to whole chunks: kChunkBytes + 1 makes two, so two of four threads are
// used. A size of 0 sets no limit and keeps all four.
constexpr ChunksCase kChunksCases[] = {
    {"size_unknown", 4, 0, 4},
    {"one_byte", 4, 1, 1},
    {"one_whole_chunk", 4, kChunkBytes, 1},
    {"a_byte_into_the_second", 4, kChunkBytes + 1, 2},
    {"as_many_chunks_as_threads", 4, 4 * kChunkBytes, 4},
    {"more_chunks_than_threads", 2, 64 * kGiB, 2},
    {"one_thread_asked", 1, 64 * kGiB, 1},
};

class ChunkThreads : public testing::TestWithParam<ChunksCase> {};

TEST_P(ChunkThreads, AreNoMoreThanTheFilesChunks) {
    const ChunksCase& row = GetParam();
    EXPECT_EQ(ThreadsForChunks(row.threads, row.bytes, kChunkBytes), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ChunkThreads, testing::ValuesIn(kChunksCases), RowName{});

// The survey's choice: the stat database and the eight files together,
// though no file alone reaches the threshold.
struct SurveyInputCase {
    std::string_view name;
    std::uint64_t statDbBytes;
    std::uint64_t dropDbBytes;   // mob_drop_db.txt
    std::uint64_t slaveDbBytes;  // summon_slave.txt, the last one surveyed
    bool threaded;
};

void PrintTo(const SurveyInputCase& row, std::ostream* os) { *os << row.name; }

// The rows rely on kThreadedBytes being even. Then kHalf + (kHalf - 2) + 1 is one byte below the
// threshold and kHalf + (kHalf - 1) + 1 is exactly on it; an odd value would lose a byte in the
// division.
constexpr std::uint64_t kHalf = kThreadedBytes / 2;

constexpr SurveyInputCase kSurveyInputCases[] = {
    {"all_small", 1, 1, 1, false},
    {"one_byte_short_in_all", kHalf, kHalf - 2, 1, false},
    {"the_threshold_in_all", kHalf, kHalf - 1, 1, true},
    {"the_last_file_counts", kHalf, 1, kHalf - 1, true},
    {"no_stat_database_yet", 0, kHalf, kHalf, true},
};

class SurveyThreadChoice : public testing::TestWithParam<SurveyInputCase> {};

TEST_P(SurveyThreadChoice, IsMadeFromAllTheFilesItReads) {
    const SurveyInputCase& row = GetParam();
    ScratchDir dir;
    // For a size of 0 the file is not created, so that row covers a missing stat database, not an
    // empty one.
    if (row.statDbBytes > 0) dir.Write("mob_stat_db.txt", std::string(row.statDbBytes, 'x'));
    dir.MakeFolder("db");
    for (const std::string_view fileName : kDatabaseFileNames) {
        const std::string name(fileName);
        // The other files are empty, so the sum is just the row's three sizes.
        const std::uint64_t bytes = name == "mob_drop_db.txt"    ? row.dropDbBytes
                                    : name == "summon_slave.txt" ? row.slaveDbBytes
                                                                 : 0;
        dir.Write("db/" + name, std::string(bytes, 'x'));
    }
    const int expected = row.threaded ? MachineThreads() : 1;
    EXPECT_EQ(SurveyThreads(JobThreads{}, dir / "mob_stat_db.txt", dir / "db/").count, expected);
    EXPECT_EQ(SurveyThreads(JobThreads{1}, dir / "mob_stat_db.txt", dir / "db/").count, 1);
}

INSTANTIATE_TEST_SUITE_P(Jobs, SurveyThreadChoice, testing::ValuesIn(kSurveyInputCases), RowName{});

}  // namespace
}  // namespace mobconv::test
