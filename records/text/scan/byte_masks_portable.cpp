// Processors without a vector unit of ours: the scalar set only.
#include "records/text/scan/byte_masks.h"

namespace mobconv::scan {

std::span<const Kernels> AvailableKernels() {
    static constexpr Kernels kKernels[] = {
        {"scalar", RecordMasksScalar, {ClassMasksScalar, KeepBytesScalar}, BreakMaskScalar}};
    return kKernels;
}

}  // namespace mobconv::scan
