// A job's work on a large input, on several threads. The input is read in
// chunks of whole lines (ChunkReader); each thread takes the next chunk and
// carries it through four steps of the job's `Work`:
//
//   Prepare(slot, chunk, index)  on any thread, while others work on theirs,
//                                after the chunk was decoded (UTF-8) there
//   Take(slot)                   in chunk order, one chunk at a time
//   Finish(slot)                 on any thread
//   Emit(slot)                   in chunk order, one chunk at a time
//
// A job puts whatever needs no state shared with other lines into Prepare
// and Finish (scanning records, hashing names, formatting output), and what
// must go in line order into Take and Emit (the lookups and stores of a name
// list, writing the output), so that the result is that of one thread
// working through the lines in order. `Slot` is each thread's own, kept
// from chunk to chunk so that its buffers are reused.
//
// A failure ends the work: the one of the earliest chunk, and within a
// chunk of the earliest step, is raised once every thread has stopped, as
// one thread would have met it first. Chunks before it still take their
// ordered steps, so that an earlier failure is not missed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "records/chunk_reader.h"

namespace mobconv {

// The shared state of one run: the reading, the turns of the ordered steps
// and the first failure.
class ChunkSchedule {
  public:
    static constexpr std::size_t kNoChunk = std::numeric_limits<std::size_t>::max();

    // Reads the next chunk in turn; false at the end of the input, after a
    // failure, or when the read failed (the failure is kept).
    bool ReadNext(ChunkReader& reader, TextChunk& chunk, std::size_t& index);

    // Whether the work on chunk `index` is to go on: no failure at it or
    // before it.
    bool Going(std::size_t index) const {
        return failedChunk_.load(std::memory_order_acquire) > index;
    }
    // Runs `step` for chunk `index` when it is to go on, keeping its failure.
    template <class Step>
    void Run(std::size_t index, Step&& step) {
        if (!Going(index)) return;
        try {
            step();
        } catch (...) {
            Fail(index, std::current_exception());
        }
    }
    // Waits until the chunks before `index` have passed the ordered step
    // `turn`, and lets the next chunk pass when `step` is done.
    template <class Step>
    void RunInTurn(int turn, std::size_t index, Step&& step) {
        WaitForTurn(turn, index);
        Run(index, step);
        PassTurn(turn);
    }

    bool Failed() const { return failedChunk_.load(std::memory_order_acquire) != kNoChunk; }
    // After every thread stopped: raises the failure kept, if any.
    void RaiseFailure() const;

  private:
    void Fail(std::size_t index, std::exception_ptr failure);
    void WaitForTurn(int turn, std::size_t index);
    void PassTurn(int turn);

    // Each on a cache line of its own: every thread polls them. A thread
    // that has waited long sleeps on the condition; the mutex is taken only
    // to pass a turn, once a chunk.
    struct alignas(64) Turn {
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable passed;
    };
    Turn turns_[2];
    alignas(64) std::mutex readMutex_;
    std::size_t nextChunk_ = 0;
    bool readEnded_ = false;
    alignas(64) std::atomic<std::size_t> failedChunk_{kNoChunk};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
};

// Runs task(0) to task(count - 1) at once, each on a thread of its own (the
// caller's for task 0); the failure of the lowest task that failed is
// raised once all have ended.
void RunOnThreads(int count, const std::function<void(int)>& task);

template <class Work>
void RunChunks(ChunkReader& reader, int threads, Work& work) {
    reader.Events().Own();
    ChunkSchedule schedule;
    std::atomic<int> working{0};
    auto worker = [&] {
        typename Work::Slot slot;
        TextChunk chunk;
        std::size_t index = 0;
        while (schedule.ReadNext(reader, chunk, index)) {
            schedule.Run(index, [&] {
                reader.Decode(chunk);
                work.Prepare(slot, chunk, index);
            });
            schedule.RunInTurn(0, index, [&] { work.Take(slot); });
            schedule.Run(index, [&] { work.Finish(slot); });
            schedule.RunInTurn(1, index, [&] { work.Emit(slot); });
        }
    };
    // The work goes on threads of their own, while the job's thread tells
    // what they come upon (a wait for the held input, met by whichever
    // thread reads) as they come upon it, so that the job's sink hears all
    // on the job's thread.
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads > 1 ? threads : 0));
    for (int i = 0; threads > 1 && i < threads; ++i) {
        try {
            working.fetch_add(1, std::memory_order_relaxed);
            workers.emplace_back([&] {
                worker();
                working.fetch_sub(1, std::memory_order_release);
                reader.Events().Wake();
            });
        } catch (const std::system_error&) {
            working.fetch_sub(1, std::memory_order_relaxed);
            break;  // no more threads to be had: the others do the work
        }
    }
    if (workers.empty()) {
        worker();
    } else {
        try {
            reader.Events().TellUntil([&] { return working.load(std::memory_order_acquire) == 0; });
        } catch (...) {
            for (std::thread& thread : workers) thread.join();
            throw;
        }
    }
    for (std::thread& thread : workers) thread.join();
    reader.Events().TellQueued();
    // What the reading told on the threads, told here on the job's own.
    if (schedule.Failed()) reader.TellHeld();
    schedule.RaiseFailure();
    reader.TellRead();
}

}  // namespace mobconv
