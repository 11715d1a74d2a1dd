// x86-64: SSE2 is in every such processor; AVX2 is taken when the processor
// has it, asked at run time, so one build serves them all.
#include <immintrin.h>

#include <vector>

#include "records/scan/byte_masks.h"

namespace mobconv::scan {
namespace {

// The high bit of each byte, in order.
std::uint64_t Bits(__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)) & 0xFFFFU; }

// Movemask gives an int whose sign bit is byte 31. Going through uint32_t keeps a mark there from
// being sign-extended over bits 32 to 63, which belong to the block's other half.
__attribute__((target("avx2"))) std::uint64_t Bits(__m256i v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

// Each 16 bytes: a blank is c - 1 <= 0x1F unsigned (0x00 wraps to 0xFF); a
// byte from 0x80 has its high bit, which movemask reads directly.
RecordMasks RecordMasksSse2(const char* block) {
    const __m128i one = _mm_set1_epi8(1);
    const __m128i lastBlank = _mm_set1_epi8(0x1F);
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    RecordMasks masks;
    for (std::size_t part = 0; part < kBlockSize / 16; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part * 16));
        const __m128i below = _mm_sub_epi8(v, one);
        // SSE2 has no unsigned "less or equal" for bytes, so the minimum stands in: it equals
        // `below` just when that is at most 0x1F. A space, 0x20, gives 0x1F and is marked; '!',
        // 0x21, gives 0x20, the minimum is 0x1F, and it is not.
        const __m128i blank = _mm_cmpeq_epi8(_mm_min_epu8(below, lastBlank), below);
        const std::size_t shift = part * 16;
        // Byte i of a part becomes bit part * 16 + i of the mask: byte 3 of part 1 is bit 19.
        masks.blanks |= Bits(blank) << shift;
        masks.commas |= Bits(_mm_cmpeq_epi8(v, comma)) << shift;
        // Only the high bit of each byte is read, so `v` itself can be OR-ed in: 0x82 is marked by
        // its own high bit, a quote by the 0xFF of the compare, and 'A' (0x41) by neither.
        masks.others |= Bits(_mm_or_si128(_mm_cmpeq_epi8(v, quote), v)) << shift;
    }
    return masks;
}

// The same steps as RecordMasksSse2 in two parts of 32 bytes; both must give equal masks for a
// block. The target attribute allows AVX2 instructions in this function alone, so it may be called
// only where HasAvx2() is true.
__attribute__((target("avx2"))) RecordMasks RecordMasksAvx2(const char* block) {
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i lastBlank = _mm256_set1_epi8(0x1F);
    const __m256i comma = _mm256_set1_epi8(',');
    const __m256i quote = _mm256_set1_epi8('"');
    RecordMasks masks;
    for (std::size_t part = 0; part < kBlockSize / 32; ++part) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + part * 32));
        const __m256i below = _mm256_sub_epi8(v, one);
        const __m256i blank = _mm256_cmpeq_epi8(_mm256_min_epu8(below, lastBlank), below);
        const std::size_t shift = part * 32;
        masks.blanks |= Bits(blank) << shift;
        masks.commas |= Bits(_mm256_cmpeq_epi8(v, comma)) << shift;
        masks.others |= Bits(_mm256_or_si256(_mm256_cmpeq_epi8(v, quote), v)) << shift;
    }
    return masks;
}

// Unlike the `others` mask above, this one is exact: each mark comes from an equality compare with
// CR, LF or NUL.
std::uint64_t BreakMaskSse2(const char* block) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    std::uint64_t mask = 0;
    for (std::size_t part = 0; part < kBlockSize / 16; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part * 16));
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
        // Widened before the shift, since the last part moves its bits up by 48, beyond a 32-bit
        // value.
        mask |= static_cast<std::uint64_t>(bits & 0xFFFF) << (part * 16);
    }
    return mask;
}

__attribute__((target("avx2"))) std::uint64_t BreakMaskAvx2(const char* block) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i nul = _mm256_setzero_si256();
    std::uint64_t mask = 0;
    for (std::size_t part = 0; part < kBlockSize / 32; ++part) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + part * 32));
        const __m256i marks =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, lf)),
                            _mm256_cmpeq_epi8(v, nul));
        const auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(marks));
        // Shifting a 32-bit value by 32 would be undefined, so the second half is widened first.
        mask |= static_cast<std::uint64_t>(bits) << (part * 32);
    }
    return mask;
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

}  // namespace

RecordMaskFunction FastestRecordMasks() {
    // Initialised on the first call, once even if several threads arrive together; later calls
    // return the same pointer.
    static const RecordMaskFunction chosen = HasAvx2() ? RecordMasksAvx2 : RecordMasksSse2;
    return chosen;
}

std::span<const NamedRecordMasks> AvailableRecordMasks() {
    static const std::vector<NamedRecordMasks> masks = [] {
        std::vector<NamedRecordMasks> all{{"scalar", RecordMasksScalar}, {"sse2", RecordMasksSse2}};
        // Listed only where the processor can run it, so a caller may run every entry.
        if (HasAvx2()) all.push_back({"avx2", RecordMasksAvx2});
        return all;
    }();
    // The vector is static and never changes after it is filled, which keeps the returned span
    // valid.
    return masks;
}

MaskFunction FastestBreakMask() {
    // Tests the same condition as FastestRecordMasks, so both scans use the same vector width.
    static const MaskFunction chosen = HasAvx2() ? BreakMaskAvx2 : BreakMaskSse2;
    return chosen;
}

std::span<const NamedMask> AvailableBreakMasks() {
    static const std::vector<NamedMask> masks = [] {
        std::vector<NamedMask> all{{"scalar", BreakMaskScalar}, {"sse2", BreakMaskSse2}};
        if (HasAvx2()) all.push_back({"avx2", BreakMaskAvx2});
        return all;
    }();
    return masks;
}

}  // namespace mobconv::scan
