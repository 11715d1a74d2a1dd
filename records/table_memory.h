// Zero-filled memory for large hash tables, from the system directly: the
// pages arrive zeroed (an empty table costs no writes) and, where the system
// offers them, as huge pages, so random probes miss the TLB far less often.
#pragma once

#include <cstddef>

namespace mobconv::memory {

// Throws std::bad_alloc when the system has no memory to give.
void* AllocateZeroed(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;

}  // namespace mobconv::memory
