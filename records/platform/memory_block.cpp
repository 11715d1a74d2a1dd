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

void MemoryBlock::Populate() noexcept {
    // A block from the heap is small, and may share its pages with others.
    if (data_ == nullptr || size_ < kMappedFrom || PopulatePages(data_, size_)) return;
    // A zero written to each page of the block, which holds only zeros yet.
    constexpr std::size_t kPage = 4096;
    volatile char* const bytes = static_cast<char*>(data_);
    for (std::size_t at = 0; at < size_; at += kPage) bytes[at] = 0;
}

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
