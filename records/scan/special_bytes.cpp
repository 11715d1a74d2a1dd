/*
 * One byte at a time, each yes or no is shifted to the bit of its own index, so a comma at byte 5
 * sets bit 5.
 */
#include "records/scan/special_bytes.h"

#include "records/line_split.h"
#include "records/record_scan.h"

namespace mobconv::scan {

std::uint64_t SpecialMaskScalar(const char* block) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        const char c = block[i];
        const bool special = (RecordByteClass(c) & (kBlankByte | kCommaByte | kQuoteByte)) != 0 ||
                             static_cast<unsigned char>(c) >= 0x80;
        // Widened before the shift: a bool would become an int, too narrow for shifts up to 63.
        mask |= static_cast<std::uint64_t>(special) << i;
    }
    return mask;
}

std::uint64_t BreakMaskScalar(const char* block) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        mask |= static_cast<std::uint64_t>(IsLineBreakByte(block[i])) << i;
    }
    return mask;
}

}  // namespace mobconv::scan
