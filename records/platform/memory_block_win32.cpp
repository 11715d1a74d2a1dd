#include <windows.h>

#include <cstdlib>
#include <new>

#include "records/platform/memory_block.h"

namespace mobconv::memory {
namespace {

// Below this a region of its own would cost more than it saves.
constexpr std::size_t kMappedFrom = 1 << 20;

}  // namespace

// Large pages need a privilege that ordinary users lack, so plain pages;
// VirtualAlloc gives them zeroed all the same.
Block::Block(std::size_t bytes) : size_(bytes) {
    if (bytes < kMappedFrom) {
        data_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
        if (data_ == nullptr) throw std::bad_alloc();
        return;
    }
    data_ = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (data_ == nullptr) throw std::bad_alloc();
}

void Block::Release() noexcept {
    if (data_ == nullptr) return;
    if (size_ < kMappedFrom) {
        std::free(data_);
    } else {
        ::VirtualFree(data_, 0, MEM_RELEASE);
    }
    data_ = nullptr;
}

}  // namespace mobconv::memory
