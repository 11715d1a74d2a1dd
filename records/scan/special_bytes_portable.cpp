// Processors without a vector unit of ours: the scalar way only.
#include "records/scan/special_bytes.h"

namespace mobconv::scan {

MaskFunction FastestSpecialMask() { return SpecialMaskScalar; }

std::span<const NamedMask> AvailableSpecialMasks() {
    static constexpr NamedMask kMasks[] = {{"scalar", SpecialMaskScalar}};
    return kMasks;
}

MaskFunction FastestBreakMask() { return BreakMaskScalar; }

std::span<const NamedMask> AvailableBreakMasks() {
    static constexpr NamedMask kMasks[] = {{"scalar", BreakMaskScalar}};
    return kMasks;
}

}  // namespace mobconv::scan
