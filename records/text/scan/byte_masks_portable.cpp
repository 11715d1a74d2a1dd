// Processors without a vector unit of ours: the scalar set only.
#include "records/text/scan/byte_masks.h"

namespace mobconv::text::scan {

namespace {

constexpr Kernels kKernels[] = {
    {"scalar", RecordMasksScalar, {ClassMasksScalar, KeepBytesScalar}, BreakMaskScalar}};

}  // namespace

std::span<const Kernels> AvailableKernels() { return kKernels; }

const Kernels& ChooseActiveKernels() { return kKernels[0]; }

}  // namespace mobconv::text::scan
