// How many threads a job may use: large inputs are read in chunks of whole
// lines that several threads work on at once; small ones take the one-thread
// path, which pays for no thread. A job chooses once, from all of its input,
// and every step of it then works on that many threads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mobconv {

// Measured at a million records: from 256 KiB to 1 MiB alike, 4 MiB slower
// (fewer chunks than threads for a while, and more memory).
inline constexpr std::size_t kChunkBytes = std::size_t{1} << 19;

struct JobThreads {
    // 0: as many as the machine has, at most as many as pay on this system
    // (platform::MostThreadsThatPay), and one for a job whose input is below
    // kThreadedBytes in all; 1: the one-thread path; N: N threads,
    // whatever the input's size.
    int count = 0;
    // How much each chunk holds (small chunks serve the tests).
    std::size_t chunkBytes = kChunkBytes;
};

// Below this size of a job's whole input, the one-thread path is the faster.
inline constexpr std::uint64_t kThreadedBytes = std::uint64_t{8} << 20;

// The threads for a job whose inputs hold `inputBytes` bytes in all (the
// sum of its files' sizes, 0 when unknown): 1 means the one-thread path.
int ThreadsFor(const JobThreads& threads, std::uint64_t inputBytes);

// Of the `threads` that a job chose, those that a step reading a file of
// `bytes` bytes in chunks of `chunkBytes` can keep busy: no more than its
// chunks (all of them for a size unknown, 0). A thread that would find no
// chunk still costs its start, which a small file of a large job would pay
// for nothing.
int ThreadsForChunks(int threads, std::uint64_t bytes, std::size_t chunkBytes);

// The choice made once for a job of `inputBytes` bytes: its count is the
// number of threads that every step of the job then works on.
JobThreads ThreadsForJob(const JobThreads& threads, std::uint64_t inputBytes);

}  // namespace mobconv
