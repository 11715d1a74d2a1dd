// What a block does the same way wherever its memory comes from.
#include "records/platform/memory_block.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace mobconv::platform {
namespace {

// Below this a mapping of its own would cost more than it saves.
constexpr std::size_t kMappedFrom = 1 << 20;

// The pages of `size` bytes from `bytes`, a whole page's start, not yet
// written: mapped by the system where it can, else by a zero written to each.
void PopulateRange(char* bytes, std::size_t size) noexcept {
    if (PopulatePages(bytes, size)) return;
    constexpr std::size_t kPage = 4096;
    volatile char* const pages = bytes;
    for (std::size_t at = 0; at < size; at += kPage) pages[at] = 0;
}

}  // namespace

MemoryBlock::MemoryBlock(std::size_t bytes) : size_(bytes) {
    data_ = bytes < kMappedFrom ? std::calloc(bytes == 0 ? 1 : bytes, 1) : MapZeroedPages(bytes);
    if (data_ == nullptr) throw std::bad_alloc();
}

MemoryBlock::~MemoryBlock() { Release(); }

void MemoryBlock::Populate(int threads) noexcept {
    // A block from the heap is small, and may share its pages with others.
    if (data_ == nullptr || size_ < kMappedFrom) return;
    // Whole huge pages to each thread, so that no two make the same one.
    constexpr std::size_t kSlice = std::size_t{2} << 20;
    const std::size_t slices = (size_ + kSlice - 1) / kSlice;
    const std::size_t parts = std::min(slices, static_cast<std::size_t>(threads > 1 ? threads : 1));
    char* const bytes = static_cast<char*>(data_);
    const auto populate = [&](std::size_t part) {
        const std::size_t from = slices * part / parts * kSlice;
        const std::size_t to = std::min(size_, slices * (part + 1) / parts * kSlice);
        if (from < to) PopulateRange(bytes + from, to - from);
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(parts - 1);
        for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(populate, part);
    } catch (...) {
        // No more threads to be had: the parts left are made here.
    }
    for (std::size_t part = helpers.size() + 1; part < parts; ++part) populate(part);
    populate(0);
    for (std::thread& helper : helpers) helper.join();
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
