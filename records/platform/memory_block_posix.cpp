#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "records/platform/memory_block.h"

namespace mobconv::memory {
namespace {

// Below this a mapping of its own would cost more than it saves.
constexpr std::size_t kMappedFrom = 1 << 20;

}  // namespace

Block::Block(std::size_t bytes) : size_(bytes) {
    if (bytes < kMappedFrom) {
        data_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
        if (data_ == nullptr) throw std::bad_alloc();
        return;
    }
    data_ = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data_ == MAP_FAILED) {
        data_ = nullptr;
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    // Only a hint: without huge pages everything works the same.
    ::madvise(data_, bytes, MADV_HUGEPAGE);
#endif
}

void Block::Release() noexcept {
    if (data_ == nullptr) return;
    if (size_ < kMappedFrom) {
        std::free(data_);
    } else {
        ::munmap(data_, size_);
    }
    data_ = nullptr;
}

}  // namespace mobconv::memory
