// Large blocks: zeroed from the start, and still zero and writable after
// their pages were made ahead, on one thread or several, on every system
// (where the system cannot make them ahead, the block writes them itself).
#include "records/platform/memory_block.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace mobconv::platform {
namespace {

TEST(MemoryBlock, PopulatedBlocksStayZeroAndTakeWrites) {
    // Below, at and above the size from which a block is mapped for itself,
    // and a size that ends inside a page; on one thread and shared out over
    // more threads than the block has slices for.
    for (const int threads : {1, 2, 8}) {
        for (const std::size_t size :
             {std::size_t{4096}, std::size_t{1} << 20, (std::size_t{5} << 20) + 123}) {
            SCOPED_TRACE(std::to_string(size) + " bytes on " + std::to_string(threads) +
                         " threads");
            MemoryBlock block(size);
            block.Populate(threads);
            std::size_t nonZero = 0;
            for (std::size_t i = 0; i < size; ++i) nonZero += block.data()[i] != 0;
            EXPECT_EQ(0u, nonZero);
            block.data()[0] = 'a';
            block.data()[size - 1] = 'z';
            EXPECT_EQ('a', block.data()[0]);
            EXPECT_EQ('z', block.data()[size - 1]);
        }
    }
    MemoryBlock empty;
    empty.Populate(4);
    EXPECT_EQ(nullptr, empty.data());
}

}  // namespace
}  // namespace mobconv::platform
