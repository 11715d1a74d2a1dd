// RunChunks on its own, with a work that records every step it is given and
// fails in chosen steps of chosen chunks: the ordered steps go in chunk order
// at every thread count, each chunk's steps in their order, every chunk
// before the failure through all of them, and the failure raised is that of
// the earliest chunk (and its earliest step), wherever it lies.
#include "jobs/chunk_pipeline.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/file_call_faults.h"
#include "tests/support/platform.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/told_events.h"

namespace mobconv::test {
namespace {

enum class Step { kPrepare, kTake, kFinish, kEmit };
constexpr std::array<std::string_view, 4> kStepNames{"Prepare", "Take", "Finish", "Emit"};

struct FailAt {
    Step step;
    std::size_t chunk;
    bool operator<(const FailAt& other) const {
        return std::pair(chunk, step) < std::pair(other.chunk, other.step);
    }
};

std::string FailureText(const FailAt& at) {
    return std::string(kStepNames[static_cast<std::size_t>(at.step)]) + " of chunk " +
           std::to_string(at.chunk);
}

class RecordingWork {
  public:
    struct Slot {
        std::size_t index = 0;
        std::string text;
    };

    explicit RecordingWork(std::set<FailAt> failures) : failures_(std::move(failures)) {}

    void Prepare(Slot& slot, const TextChunk& chunk, std::size_t index) {
        slot.index = index;
        slot.text = chunk.Text();
        // Chunks take unequal times, so that they reach their turns out of order.
        for (std::size_t i = 0; i < (index * 7) % 5; ++i) std::this_thread::yield();
        Mark(Step::kPrepare, index);
    }
    void Take(Slot& slot) {
        Mark(Step::kTake, slot.index);
        takes.push_back(slot.index);
    }
    void Finish(Slot& slot) {
        for (std::size_t i = 0; i < (slot.index * 3) % 4; ++i) std::this_thread::yield();
        Mark(Step::kFinish, slot.index);
    }
    void Emit(Slot& slot) {
        Mark(Step::kEmit, slot.index);
        emits.push_back(slot.index);
        emitted += slot.text;
    }

    // Written in the ordered steps only, which run one at a time.
    std::vector<std::size_t> takes;
    std::vector<std::size_t> emits;
    std::string emitted;

    // The steps that each chunk ran (a failing step counts), in their order.
    std::vector<std::vector<Step>> StepsRan() const {
        const std::lock_guard<std::mutex> hold(mutex_);
        return ran_;
    }

  private:
    void Mark(Step step, std::size_t index) {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            if (ran_.size() <= index) ran_.resize(index + 1);
            ran_[index].push_back(step);
        }
        if (failures_.contains(FailAt{step, index})) {
            throw std::runtime_error(FailureText(FailAt{step, index}));
        }
    }

    std::set<FailAt> failures_;
    mutable std::mutex mutex_;
    std::vector<std::vector<Step>> ran_;
};

struct PipelineCase {
    std::string_view name;
    std::size_t chunks;  // lines of the input, one chunk each
    std::set<FailAt> failures;
};

void PrintTo(const PipelineCase& row, std::ostream* os) { *os << row.name; }

constexpr std::size_t kChunks = 12;
constexpr std::size_t kLast = kChunks - 1;

const std::vector<PipelineCase>& Cases() {
    static const std::vector<PipelineCase> cases{
        {"NoFailure", kChunks, {}},
        {"OneChunk", 1, {}},
        {"PrepareOfTheFirst", kChunks, {{Step::kPrepare, 0}}},
        {"TakeOfTheFirst", kChunks, {{Step::kTake, 0}}},
        {"FinishOfTheFirst", kChunks, {{Step::kFinish, 0}}},
        {"EmitOfTheFirst", kChunks, {{Step::kEmit, 0}}},
        {"PrepareOfTheLast", kChunks, {{Step::kPrepare, kLast}}},
        {"TakeOfTheLast", kChunks, {{Step::kTake, kLast}}},
        {"FinishOfTheLast", kChunks, {{Step::kFinish, kLast}}},
        {"EmitOfTheLast", kChunks, {{Step::kEmit, kLast}}},
        {"TheOnlyChunk", 1, {{Step::kTake, 0}}},
        {"AnEarlierChunksTakeBeforeALatersPrepare",
         kChunks,
         {{Step::kTake, 5}, {Step::kPrepare, 7}}},
        {"AnEarlierChunksFinishBeforeALatersEmit", kChunks, {{Step::kEmit, 6}, {Step::kFinish, 3}}},
        {"AnEarlierChunksEmitBeforeALatersPrepare",
         kChunks,
         {{Step::kPrepare, 9}, {Step::kEmit, 8}}},
        {"TheEarlierStepOfAChunk", kChunks, {{Step::kEmit, 4}, {Step::kPrepare, 4}}},
        {"EveryChunksPrepare", kChunks,
         [] {
             std::set<FailAt> all;
             for (std::size_t i = 0; i < kChunks; ++i) all.insert({Step::kPrepare, i});
             return all;
         }()},
        {"EveryChunksEmit", kChunks,
         [] {
             std::set<FailAt> all;
             for (std::size_t i = 0; i < kChunks; ++i) all.insert({Step::kEmit, i});
             return all;
         }()},
    };
    return cases;
}

// Runs the pipeline on another thread, so that a deadlock fails the test
// (and ends the process, whose threads cannot be joined) instead of hanging.
template <class Run>
void WithoutDeadlock(Run&& run) {
    std::packaged_task<void()> task(std::forward<Run>(run));
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::cerr << "RunChunks did not return: a deadlock\n";
        std::abort();
    }
    runner.join();
    done.get();
}

class RunChunksTest : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(RunChunksTest, OrderedStepsInChunkOrderAndTheEarliestFailure) {
    const PipelineCase& row = GetParam();
    const ScratchDir dir;
    std::string input;
    for (std::size_t i = 0; i < row.chunks; ++i) input += "line " + std::to_string(i) + "\n";
    dir.Write("in.txt", input);
    const std::optional<FailAt> expected =
        row.failures.empty() ? std::nullopt : std::optional<FailAt>(*row.failures.begin());

    // More threads than chunks too.
    for (const int threads : {1, 2, 3, 4, 8, 17}) {
        // Rounds, since which thread gets which chunk changes from run to run.
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(testing::Message() << threads << " threads, round " << round);
            // Chunks of a byte hold a line each.
            ChunkReader reader(dir / "in.txt", 1);
            RecordingWork work(row.failures);
            std::string raised = "none";
            WithoutDeadlock([&] {
                try {
                    RunChunks(reader, threads, work);
                } catch (const std::runtime_error& e) {
                    raised = e.what();
                }
            });
            ASSERT_EQ(raised, expected ? FailureText(*expected) : "none");

            // Every chunk before the failing one went through every step, the
            // failing one as far as its failure; the ordered steps of those
            // chunks came in chunk order, and any later chunk's after them.
            const std::size_t through = expected ? expected->chunk : row.chunks;
            const std::vector<std::vector<Step>> ran = work.StepsRan();
            ASSERT_GE(ran.size(), expected ? through + 1 : row.chunks);
            for (std::size_t i = 0; i < ran.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "chunk " << i);
                const std::vector<Step> all{Step::kPrepare, Step::kTake, Step::kFinish,
                                            Step::kEmit};
                std::size_t steps = all.size();
                if (expected && i == through) steps = static_cast<std::size_t>(expected->step) + 1;
                if (i > through) steps = ran[i].size();  // stopped anywhere
                ASSERT_LE(ran[i].size(), all.size());
                EXPECT_EQ(ran[i],
                          std::vector<Step>(all.begin(),
                                            all.begin() + static_cast<std::ptrdiff_t>(steps)));
            }
            for (const std::vector<std::size_t>* order : {&work.takes, &work.emits}) {
                for (std::size_t i = 0; i < order->size(); ++i) EXPECT_EQ((*order)[i], i);
            }
            EXPECT_GE(work.emits.size(), through);
            if (!expected) {
                EXPECT_EQ(work.takes.size(), row.chunks);
                EXPECT_EQ(work.emitted, input);
            }
            if (HasFailure()) return;
        }
    }
}

// What the reading comes upon on the threads that read (here: a wait for
// the file, held by another program when the reader opens it again to judge
// a line valid as both UTF-8 and code page 932) is told to the job's sink on
// the job's thread, as it comes, and the reading's verdict after it.
TEST(RunChunks, TellsWhatTheReadingMeetsOnTheJobsThread) {
    constexpr long kSharingViolation = 32;  // ERROR_SHARING_VIOLATION
    const ScratchDir dir;
    std::string input;
    for (int i = 0; i < 40; ++i) input += "line " + std::to_string(i) + "\r\n";
    input += "1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n";
    for (int i = 0; i < 40; ++i) input += "after " + std::to_string(i) + "\r\n";
    dir.Write("in.txt", input);
    const std::string path = dir / "in.txt";
    for (const int threads : {1, 4}) {
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(testing::Message() << threads << " threads, round " << round);
            ToldEvents events;
            std::thread::id jobThread;
            {
                // Every opening after the reader's own is held once.
                const FaultyFileCalls calls({{"createFile", kSharingViolation, 1, 1, "in.txt"}});
                ChunkReader reader(path, 16, events);
                RecordingWork work({});
                WithoutDeadlock([&] {
                    jobThread = std::this_thread::get_id();
                    RunChunks(reader, threads, work);
                });
                // The line read as UTF-8, in code page 932.
                std::string converted = input;
                converted.replace(converted.find("\xE5"), 6, "\x96\xBC\x91\x4F");
                EXPECT_EQ(converted, work.emitted);
            }
            ASSERT_EQ(kOnWindows ? 2U : 1U, events.told.size());
            if (kOnWindows) {
                EXPECT_EQ("file " + path, events.told.front());
            }
            EXPECT_TRUE(events.told.back().starts_with("input " + path + " "))
                << events.told.back();
            for (const std::thread::id told : events.threads) EXPECT_EQ(jobThread, told);
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunChunksTest, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mobconv::test
