/*
 * Turns a block of 64 bytes into bit masks, one table lookup or comparison per byte, and copies
 * out the bytes that a mask selects. Nothing is kept between blocks, and all 64 bytes are read, so
 * a shorter tail must be padded first.
 */
#include "records/text/scan/byte_masks.h"

#include "records/text/record_bytes.h"

namespace mobconv::text::scan {

RecordMasks RecordMasksScalar(const char* block) {
    RecordMasks masks;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        const std::uint8_t cls = RecordByteClass(block[i]);
        // The cast matters where char is signed: there no plain char would reach 0x80.
        const bool other = (cls & kQuoteByte) != 0 || static_cast<unsigned char>(block[i]) >= 0x80;
        masks.blanks |= static_cast<std::uint64_t>(cls == kBlankByte) << i;
        masks.commas |= static_cast<std::uint64_t>(cls == kCommaByte) << i;
        masks.others |= static_cast<std::uint64_t>(other) << i;
    }
    return masks;
}

ClassMasks ClassMasksScalar(const char* block) {
    ClassMasks masks;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        const std::uint8_t cls = RecordByteClass(block[i]);
        masks.blanks |= static_cast<std::uint64_t>(cls == kBlankByte) << i;
        masks.commas |= static_cast<std::uint64_t>(cls == kCommaByte) << i;
        masks.quotes |= static_cast<std::uint64_t>(cls == kQuoteByte) << i;
        // Judged by class alone: a second byte in the lead range is marked too, and SecondBytes
        // sorts that out.
        masks.leads |= static_cast<std::uint64_t>(cls == kLeadByte) << i;
    }
    return masks;
}

char* KeepBytesScalar(const char* block, std::uint64_t keep, char* out) {
    while (keep != 0) {
        const auto start = static_cast<std::size_t>(std::countr_zero(keep));
        // Adding the run's first bit clears the run and sets the bit after it.
        const std::uint64_t rest = keep + (keep & (0 - keep));
        // For keep 0b01110110, start is 1, rest 0b01111000 and end 3; a run reaching bit 63
        // overflows rest to 0.
        const std::size_t end =
            rest == 0 ? kBlockSize : static_cast<std::size_t>(std::countr_zero(rest));
        for (std::size_t at = start; at < end; at += kKeepSlack) {
            std::memcpy(out + (at - start), block + at, kKeepSlack);
        }
        out += end - start;
        // Drops the carried bit where keep did not have it.
        keep &= rest;
    }
    return out;
}

std::uint64_t BreakMaskScalar(const char* block) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        mask |= static_cast<std::uint64_t>(IsLineBreakByte(block[i])) << i;
    }
    return mask;
}

}  // namespace mobconv::text::scan
