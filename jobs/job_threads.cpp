/*
 * Settles a job's thread count from its input size, then lowers it for steps with few chunks.
 */
#include "jobs/job_threads.h"

#include <algorithm>
#include <thread>

#include "records/platform/threads.h"

namespace mobconv {

int ThreadsFor(const JobThreads& threads, std::uint64_t inputBytes) {
    if (threads.count > 0) return threads.count;
    if (inputBytes < kThreadedBytes) return 1;
    const unsigned machine = std::thread::hardware_concurrency();
    // hardware_concurrency() may give 0, which the lower bound turns into 1.
    return std::clamp(static_cast<int>(machine), 1, platform::MostThreadsThatPay());
}

int ThreadsForChunks(int threads, std::uint64_t bytes, std::size_t chunkBytes) {
    if (bytes == 0 || chunkBytes == 0) return threads;
    // Rounds up without overflow: 1,048,577 bytes in chunks of 524,288 make 3.
    const std::uint64_t chunks = (bytes - 1) / chunkBytes + 1;
    return chunks < static_cast<std::uint64_t>(threads) ? static_cast<int>(chunks) : threads;
}

JobThreads ThreadsForJob(const JobThreads& threads, std::uint64_t inputBytes) {
    return {ThreadsFor(threads, inputBytes), threads.chunkBytes};
}

}  // namespace mobconv
