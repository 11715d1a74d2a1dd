// Storage for the bytes of a line list: lines are views into large blocks
// that never move, so no line costs an allocation of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/platform/memory_block.h"

namespace mobconv::list {

class LineArena {
  public:
    LineArena() = default;
    ~LineArena() = default;
    // A moved-from arena is empty, never pointing into blocks it gave away.
    LineArena(LineArena&& other) noexcept;
    LineArena& operator=(LineArena&& other) noexcept;
    LineArena(const LineArena&) = delete;
    LineArena& operator=(const LineArena&) = delete;

    // Copies `bytes` into the arena; the view stays valid until Clear().
    std::string_view Store(std::string_view bytes);
    // Grows the text being built at the arena's end by `bytes`; Finish() gives
    // the whole text built since the last Finish() or Store().
    void Append(std::string_view bytes);
    void Append(char c);
    std::string_view Finish();
    // Room for `bytes` more bytes after the text being built, to be written
    // through the pointer; Extend() then counts what was written.
    char* Room(std::size_t bytes) {
        if (static_cast<std::size_t>(limit_ - end_) < bytes) Reserve(bytes);
        return end_;
    }
    void Extend(std::size_t written) { end_ += written; }
    // Takes over a whole text (a file's bytes) without copying it.
    std::string_view Adopt(platform::MemoryBlock bytes, std::size_t size);
    // Drops every byte; keeps one block for reuse, so a record list that is
    // split again and again allocates nothing after the first time.
    void Clear();

  private:
    void Reserve(std::size_t bytes);

    std::vector<platform::MemoryBlock> blocks_;
    std::vector<platform::MemoryBlock> adopted_;
    char* begin_ = nullptr;  // start of the text being built
    char* end_ = nullptr;    // its end, the first free byte
    char* limit_ = nullptr;  // end of the current block
    std::size_t firstBlockSize_ = 0;
    std::size_t lastBlockSize_ = 0;
};

}  // namespace mobconv::list
