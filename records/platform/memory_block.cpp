// What a block does the same way wherever its memory comes from.
#include "records/platform/memory_block.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace mobconv::platform {
namespace {

// Below this a mapping of its own would cost more than it saves.
constexpr std::size_t kMappedFrom = 1 << 20;

}  // namespace

MemoryBlock::MemoryBlock(std::size_t bytes) : size_(bytes) {
    data_ = bytes < kMappedFrom ? std::calloc(bytes == 0 ? 1 : bytes, 1) : MapZeroedPages(bytes);
    if (data_ == nullptr) throw std::bad_alloc();
}

MemoryBlock::~MemoryBlock() { Release(); }

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MemoryBlock::Release() noexcept {
    if (data_ == nullptr) return;
    if (size_ < kMappedFrom) {
        std::free(data_);
    } else {
        UnmapPages(data_, size_);
    }
    data_ = nullptr;
}

}  // namespace mobconv::platform
