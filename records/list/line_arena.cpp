#include "records/list/line_arena.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mobconv::list {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// Blocks grow with the arena up to this size: a list of many lines then
// lies in few large blocks, which the system may back with huge pages, so
// that lookups all over it miss the TLB less often.
constexpr std::size_t kLargestBlock = 4 * 1024 * 1024;

}  // namespace

LineArena::LineArena(LineArena&& other) noexcept { *this = std::move(other); }

LineArena& LineArena::operator=(LineArena&& other) noexcept {
    if (this == &other) return *this;
    blocks_ = std::move(other.blocks_);
    adopted_ = std::move(other.adopted_);
    begin_ = std::exchange(other.begin_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    limit_ = std::exchange(other.limit_, nullptr);
    firstBlockSize_ = std::exchange(other.firstBlockSize_, 0);
    lastBlockSize_ = std::exchange(other.lastBlockSize_, 0);
    other.blocks_.clear();
    other.adopted_.clear();
    return *this;
}

void LineArena::Reserve(std::size_t bytes) {
    const std::size_t building = static_cast<std::size_t>(end_ - begin_);
    if (static_cast<std::size_t>(limit_ - end_) >= bytes) return;
    // Move the text being built into a block large enough for it and more.
    const std::size_t grown =
        blocks_.empty() ? kBlockSize : std::min(kLargestBlock, lastBlockSize_ * 2);
    const std::size_t size = std::max(grown, (building + bytes) * 2);
    platform::MemoryBlock block(size);
    if (building > 0) std::memcpy(block.data(), begin_, building);
    begin_ = block.data();
    end_ = begin_ + building;
    limit_ = begin_ + size;
    if (blocks_.empty()) firstBlockSize_ = size;
    lastBlockSize_ = size;
    blocks_.push_back(std::move(block));
}

void LineArena::Append(std::string_view bytes) {
    if (bytes.empty()) return;
    Reserve(bytes.size());
    std::memcpy(end_, bytes.data(), bytes.size());
    end_ += bytes.size();
}

void LineArena::Append(char c) {
    Reserve(1);
    *end_++ = c;
}

std::string_view LineArena::Finish() {
    const std::string_view text(begin_, static_cast<std::size_t>(end_ - begin_));
    begin_ = end_;
    return text;
}

std::string_view LineArena::Store(std::string_view bytes) {
    Finish();
    Append(bytes);
    return Finish();
}

std::string_view LineArena::Adopt(platform::MemoryBlock bytes, std::size_t size) {
    const std::string_view text(bytes.data(), size);
    adopted_.push_back(std::move(bytes));
    return text;
}

void LineArena::Clear() {
    adopted_.clear();
    if (blocks_.empty()) return;
    // Keep the first block; it was sized for the first use and fits most.
    blocks_.resize(1);
    begin_ = end_ = blocks_.front().data();
    limit_ = begin_ + firstBlockSize_;
    lastBlockSize_ = firstBlockSize_;
}

}  // namespace mobconv::list
