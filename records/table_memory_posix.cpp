#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "records/table_memory.h"

namespace mobconv::memory {

namespace {

// Smaller tables come from the heap: a mapping of their own would cost more
// than it saves.
constexpr std::size_t kMappedFrom = 1 << 20;

}  // namespace

void* AllocateZeroed(std::size_t bytes) {
    if (bytes < kMappedFrom) {
        void* small = std::calloc(bytes, 1);
        if (small == nullptr) throw std::bad_alloc();
        return small;
    }
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only a hint: without huge pages the table works the same.
    ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

void Release(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (bytes < kMappedFrom) {
        std::free(block);
    } else {
        ::munmap(block, bytes);
    }
}

}  // namespace mobconv::memory
