#include "jobs/chunk_pipeline.h"

namespace mobconv {

bool ChunkSchedule::ReadNext(ChunkReader& reader, TextChunk& chunk, std::size_t& index) {
    const std::lock_guard<std::mutex> hold(readMutex_);
    if (readEnded_ || failedChunk_.load(std::memory_order_acquire) != kNoChunk) return false;
    index = nextChunk_++;
    try {
        if (reader.Next(chunk)) return true;
    } catch (...) {
        Fail(index, std::current_exception());
    }
    readEnded_ = true;
    return false;
}

void ChunkSchedule::Fail(std::size_t index, std::exception_ptr failure) {
    const std::lock_guard<std::mutex> hold(failureMutex_);
    if (index >= failedChunk_.load(std::memory_order_relaxed)) return;
    failure_ = std::move(failure);
    failedChunk_.store(index, std::memory_order_release);
}

void ChunkSchedule::WaitForTurn(int turn, std::size_t index) {
    const std::atomic<std::size_t>& next = turns_[turn].next;
    // The chunk before is most often almost done: a short spin, then a few
    // yields, and only then a sleep until it passes.
    for (int spin = 0; spin < 4000; ++spin) {
        if (next.load(std::memory_order_acquire) == index) return;
    }
    for (int yield = 0; yield < 50; ++yield) {
        if (next.load(std::memory_order_acquire) == index) return;
        std::this_thread::yield();
    }
    // A condition variable, not the atomic's own wait: that one, built on a
    // table of waiters where the system has no futex (MinGW's libstdc++ 12),
    // can miss a notification and sleep for ever.
    std::unique_lock<std::mutex> hold(sleepMutex_);
    turnPassed_.wait(hold, [&] { return next.load(std::memory_order_acquire) == index; });
}

void ChunkSchedule::PassTurn(int turn) {
    std::atomic<std::size_t>& next = turns_[turn].next;
    next.fetch_add(1, std::memory_order_release);
    // Taken and let go between the change and the notification, so that a
    // sleeper that has looked at the turn but not yet slept is not missed.
    { const std::lock_guard<std::mutex> hold(sleepMutex_); }
    turnPassed_.notify_all();
}

void ChunkSchedule::RaiseFailure() const {
    if (failure_) std::rethrow_exception(failure_);
}

}  // namespace mobconv
