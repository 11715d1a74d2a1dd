// Processors without a vector unit of ours: the scalar way only.
#include "records/text/scan/byte_masks.h"

namespace mobconv::scan {

RecordMaskFunction FastestRecordMasks() { return RecordMasksScalar; }

std::span<const NamedRecordMasks> AvailableRecordMasks() {
    static constexpr NamedRecordMasks kMasks[] = {{"scalar", RecordMasksScalar}};
    return kMasks;
}

ClassScan FastestClassScan() { return {ClassMasksScalar, KeepBytesScalar}; }

std::span<const NamedClassScan> AvailableClassScans() {
    static constexpr NamedClassScan kScans[] = {{"scalar", {ClassMasksScalar, KeepBytesScalar}}};
    return kScans;
}

MaskFunction FastestBreakMask() { return BreakMaskScalar; }

std::span<const NamedMask> AvailableBreakMasks() {
    static constexpr NamedMask kMasks[] = {{"scalar", BreakMaskScalar}};
    return kMasks;
}

}  // namespace mobconv::scan
