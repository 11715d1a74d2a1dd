#include "jobs/job_threads.h"

#include <algorithm>
#include <thread>

namespace mobconv {

int ThreadsFor(const JobThreads& threads, std::uint64_t bytes) {
    if (threads.count > 0) return threads.count;
    if (bytes < kThreadedBytes) return 1;
    const unsigned machine = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(machine), 1, kMostThreads);
}

}  // namespace mobconv
