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
    Turn& waited = turns_[turn];
    // The chunk before is most often almost done: a short spin, then a few
    // yields, and only then a sleep until it passes.
    for (int spin = 0; spin < 4000; ++spin) {
        if (waited.next.load(std::memory_order_acquire) == index) return;
    }
    for (int yield = 0; yield < 50; ++yield) {
        if (waited.next.load(std::memory_order_acquire) == index) return;
        std::this_thread::yield();
    }
    // A condition variable, not the atomic's own wait: that one, built on a
    // table of waiters where the system has no futex (MinGW's libstdc++ 12),
    // can miss a notification and sleep for ever.
    std::unique_lock<std::mutex> hold(waited.mutex);
    waited.passed.wait(hold, [&] { return waited.next.load(std::memory_order_acquire) == index; });
}

void ChunkSchedule::PassTurn(int turn) {
    Turn& passed = turns_[turn];
    {
        const std::lock_guard<std::mutex> hold(passed.mutex);
        passed.next.fetch_add(1, std::memory_order_release);
    }
    passed.passed.notify_all();
}

void RunOnThreads(int count, const std::function<void(int)>& task) {
    const auto tasks = static_cast<std::size_t>(count > 1 ? count : 1);
    std::vector<std::exception_ptr> failures(tasks);
    const auto run = [&](std::size_t i) {
        try {
            task(static_cast<int>(i));
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(tasks - 1);
    std::size_t started = 1;
    for (; started < tasks; ++started) {
        try {
            helpers.emplace_back(run, started);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the caller runs the rest
        }
    }
    run(0);
    for (std::size_t i = started; i < tasks; ++i) run(i);
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

void ChunkSchedule::RaiseFailure() const {
    if (failure_) std::rethrow_exception(failure_);
}

}  // namespace mobconv
