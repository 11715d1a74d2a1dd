#include <windows.h>

#include "records/platform/memory_block.h"

namespace mobconv::platform {

// Large pages need a privilege that ordinary users lack, so plain pages;
// VirtualAlloc gives them zeroed all the same.
void* MapZeroedPages(std::size_t bytes) noexcept {
    return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void UnmapPages(void* pages, std::size_t) noexcept { ::VirtualFree(pages, 0, MEM_RELEASE); }

// No call writes pages without writing them: the caller writes them.
bool PopulatePages(void*, std::size_t) noexcept { return false; }

}  // namespace mobconv::platform
