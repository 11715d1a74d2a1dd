// Large zero-filled memory from the system directly, for file texts and hash
// tables: the pages arrive zeroed (an empty table costs no writes) and, where
// the system offers them, as huge pages, so that random access into a large
// list misses the TLB far less often. Small blocks come from the heap.
#pragma once

#include <cstddef>

namespace mobconv::platform {

class MemoryBlock {
  public:
    MemoryBlock() = default;
    // Throws std::bad_alloc when the system has no memory to give.
    explicit MemoryBlock(std::size_t bytes);
    ~MemoryBlock();
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // Gives the block its pages now, as if each had been written: for a
    // table that is read all over before it is written, whose pages would
    // else be mapped twice, first to the system's shared zero page and then,
    // at the first write, to a page of their own, which with several threads
    // makes the system stop them all to forget the first mapping. Only a
    // hint, and only for a block that nothing was written to yet. With
    // `threads` above 1, that many threads share the pages out: where the
    // system is slow to hand out fresh pages (a virtual machine's host
    // giving them over one by one), they arrive side by side.
    void Populate(int threads = 1) noexcept;

    char* data() const { return static_cast<char*>(data_); }
    std::size_t size() const { return size_; }

  private:
    void Release() noexcept;

    void* data_ = nullptr;
    std::size_t size_ = 0;
};

// The system's side of a large block: zeroed pages mapped for `bytes`, or
// nullptr when there is no memory to give; and their release.
void* MapZeroedPages(std::size_t bytes) noexcept;
void UnmapPages(void* pages, std::size_t bytes) noexcept;
// Maps every page of `bytes` mapped by MapZeroedPages as written, keeping
// their bytes; false where the system cannot, and the caller then writes
// them itself.
bool PopulatePages(void* pages, std::size_t bytes) noexcept;

}  // namespace mobconv::platform
