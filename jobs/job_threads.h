// How many threads a job may use: large inputs are read in chunks of whole
// lines that several threads work on at once; small ones take the one-thread
// path, which pays for no thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mobconv {

// Measured at a million records: from 256 KiB to 1 MiB alike, 4 MiB slower
// (fewer chunks than threads for a while, and more memory).
inline constexpr std::size_t kChunkBytes = std::size_t{1} << 19;

struct JobThreads {
    // 0: as many as pay on this machine, and one for an input below
    // kThreadedBytes; 1: the one-thread path; N: N threads, whatever the
    // input's size.
    int count = 0;
    // How much each chunk holds (small chunks serve the tests).
    std::size_t chunkBytes = kChunkBytes;
};

// Below this size, the one-thread path is the faster.
inline constexpr std::uint64_t kThreadedBytes = std::uint64_t{8} << 20;

// At most what pays. Measured at a million records on 15 processors: every
// job as fast at 4 threads as at 8 or 15 on Linux (the steps in line order
// and the writing are then the limit), and the Windows build under wine
// fastest at 3 or 4 and slower again from 6.
inline constexpr int kMostThreads = 4;

// The threads for an input of `bytes` bytes (its file's size, 0 when
// unknown): 1 means the one-thread path.
int ThreadsFor(const JobThreads& threads, std::uint64_t bytes);

}  // namespace mobconv
