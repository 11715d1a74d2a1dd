// Large blocks: zeroed from the start, and still zero and writable after
// their pages were mapped ahead, on every system (where the system cannot
// map them ahead, the block writes them itself).
#include "records/platform/memory_block.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace mobconv::platform {
namespace {

TEST(MemoryBlock, PopulatedBlocksStayZeroAndTakeWrites) {
    // Below, at and above the size from which a block is mapped for itself,
    // and a size that ends inside a page.
    for (const std::size_t size :
         {std::size_t{4096}, std::size_t{1} << 20, (std::size_t{3} << 20) + 123}) {
        SCOPED_TRACE(size);
        MemoryBlock block(size);
        block.Populate();
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < size; ++i) nonZero += block.data()[i] != 0;
        EXPECT_EQ(0u, nonZero);
        block.data()[0] = 'a';
        block.data()[size - 1] = 'z';
        EXPECT_EQ('a', block.data()[0]);
        EXPECT_EQ('z', block.data()[size - 1]);
    }
    MemoryBlock empty;
    empty.Populate();
    EXPECT_EQ(nullptr, empty.data());
}

}  // namespace
}  // namespace mobconv::platform
