// Processors without a vector unit of ours: the scalar way only.
#include "records/scan/byte_masks.h"

namespace mobconv::scan {

// Nothing is asked of the processor: the fastest way is also the single entry of the list below.
RecordMaskFunction FastestRecordMasks() { return RecordMasksScalar; }

std::span<const NamedRecordMasks> AvailableRecordMasks() {
    // Static, because the span returned only points at the array and must stay valid after the
    // return.
    static constexpr NamedRecordMasks kMasks[] = {{"scalar", RecordMasksScalar}};
    return kMasks;
}

ClassMaskFunction FastestClassMasks() { return ClassMasksScalar; }

std::span<const NamedClassMasks> AvailableClassMasks() {
    static constexpr NamedClassMasks kMasks[] = {{"scalar", ClassMasksScalar}};
    return kMasks;
}

MaskFunction FastestBreakMask() { return BreakMaskScalar; }

std::span<const NamedMask> AvailableBreakMasks() {
    static constexpr NamedMask kMasks[] = {{"scalar", BreakMaskScalar}};
    return kMasks;
}

}  // namespace mobconv::scan
