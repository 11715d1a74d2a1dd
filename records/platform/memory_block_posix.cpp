#include <sys/mman.h>

#include "records/platform/memory_block.h"

namespace mobconv::platform {

void* MapZeroedPages(std::size_t bytes) noexcept {
    void* pages =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    // Only a hint: without huge pages everything works the same.
    ::madvise(pages, bytes, MADV_HUGEPAGE);
#endif
    return pages;
}

void UnmapPages(void* pages, std::size_t bytes) noexcept { ::munmap(pages, bytes); }

bool PopulatePages(void* pages, std::size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
    // One call for all the pages, without a fault for each (Linux 5.14 on).
    return ::madvise(pages, bytes, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

}  // namespace mobconv::platform
