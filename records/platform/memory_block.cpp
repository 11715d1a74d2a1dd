// What a block does the same way wherever its memory comes from.
#include "records/platform/memory_block.h"

#include <utility>

namespace mobconv::memory {

Block::~Block() { Release(); }

Block::Block(Block&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

Block& Block::operator=(Block&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

}  // namespace mobconv::memory
