// x86-64: SSE2 is in every such processor; AVX2 is taken when the processor
// has it, asked at run time, so one build serves them all.
#include <immintrin.h>

#include <array>
#include <bit>

#include "records/text/scan/byte_masks.h"

namespace mobconv::text::scan {
namespace {

// The high bit of each byte, in order.
std::uint64_t Bits(__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)) & 0xFFFFU; }

__attribute__((target("avx2"))) std::uint64_t Bits(__m256i v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

// Bytes from `low` to `low + span`, unsigned: c - low <= span, with the
// bytes below `low` wrapping past it. Blanks are 0x01-0x20 (0x00 wraps to
// 0xFF). Lead bytes are 0x81-0x9F and 0xE0-0xFC, as IsLeadByte says: with
// bit 5 flipped they become the one range 0xA1-0xDC.
__m128i InRange(__m128i v, char low, char span) {
    const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
}

__attribute__((target("avx2"))) __m256i InRange(__m256i v, char low, char span) {
    const __m256i offset = _mm256_sub_epi8(v, _mm256_set1_epi8(low));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(span)), offset);
}

constexpr char kBlankLow = 0x01;
constexpr char kBlankSpan = 0x1F;
constexpr char kLeadFlip = 0x20;
constexpr auto kLeadLow = static_cast<char>(0x81 ^ kLeadFlip);
constexpr char kLeadSpan = (0xFC ^ kLeadFlip) - (0x81 ^ kLeadFlip);

// Every class of a block and its bytes from 0x80, whose high bit movemask
// reads directly: the record masks and the class masks are both taken from
// these, and what a caller does not use is left out when it is inlined.
struct Classes {
    ClassMasks exact;
    std::uint64_t highs = 0;
};

[[gnu::always_inline]] inline Classes ClassesSse2(const char* block) {
    Classes classes;
    ClassMasks& masks = classes.exact;
    for (std::size_t part = 0; part < kBlockSize / 16; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part * 16));
        const std::size_t shift = part * 16;
        masks.blanks |= Bits(InRange(v, kBlankLow, kBlankSpan)) << shift;
        masks.commas |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(','))) << shift;
        masks.quotes |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))) << shift;
        const __m128i flipped = _mm_xor_si128(v, _mm_set1_epi8(kLeadFlip));
        masks.leads |= Bits(InRange(flipped, kLeadLow, kLeadSpan)) << shift;
        classes.highs |= Bits(v) << shift;
    }
    return classes;
}

[[gnu::always_inline]] __attribute__((target("avx2"))) inline Classes ClassesAvx2(
    const char* block) {
    Classes classes;
    ClassMasks& masks = classes.exact;
    for (std::size_t part = 0; part < kBlockSize / 32; ++part) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + part * 32));
        const std::size_t shift = part * 32;
        masks.blanks |= Bits(InRange(v, kBlankLow, kBlankSpan)) << shift;
        masks.commas |= Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(','))) << shift;
        masks.quotes |= Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('"'))) << shift;
        const __m256i flipped = _mm256_xor_si256(v, _mm256_set1_epi8(kLeadFlip));
        masks.leads |= Bits(InRange(flipped, kLeadLow, kLeadSpan)) << shift;
        classes.highs |= Bits(v) << shift;
    }
    return classes;
}

RecordMasks RecordMasksOf(const Classes& classes) {
    return {classes.exact.blanks, classes.exact.commas, classes.exact.quotes | classes.highs};
}

RecordMasks RecordMasksSse2(const char* block) { return RecordMasksOf(ClassesSse2(block)); }

__attribute__((target("avx2"))) RecordMasks RecordMasksAvx2(const char* block) {
    return RecordMasksOf(ClassesAvx2(block));
}

ClassMasks ClassMasksSse2(const char* block) { return ClassesSse2(block).exact; }

__attribute__((target("avx2"))) ClassMasks ClassMasksAvx2(const char* block) {
    return ClassesAvx2(block).exact;
}

// For each 8-bit mask, the shuffle that moves the marked bytes of 8 to the
// front, in order.
constexpr auto kKeepShuffles = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (std::size_t mask = 0; mask < table.size(); ++mask) {
        std::size_t to = 0;
        for (std::uint8_t from = 0; from < 8; ++from) {
            if ((mask >> from) & 1) table[mask][to++] = from;
        }
        for (; to < 8; ++to) table[mask][to] = 0x80;
    }
    return table;
}();

// Eight bytes at a time, by one shuffle each (AVX2 implies SSSE3's).
__attribute__((target("avx2,popcnt"))) char* KeepBytesAvx2(const char* block, std::uint64_t keep,
                                                           char* out) {
    for (std::size_t part = 0; part < kBlockSize / 8; ++part) {
        const auto mask = static_cast<std::uint8_t>(keep >> (part * 8));
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block + part * 8));
        const __m128i order =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kKeepShuffles[mask].data()));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, order));
        out += std::popcount(mask);
    }
    return out;
}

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
        mask |= static_cast<std::uint64_t>(bits) << (part * 32);
    }
    return mask;
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

// From the slowest to the fastest; the AVX2 set only where the processor has it.
constexpr Kernels kKernels[] = {
    {"scalar", RecordMasksScalar, {ClassMasksScalar, KeepBytesScalar}, BreakMaskScalar},
    {"sse2", RecordMasksSse2, {ClassMasksSse2, KeepBytesScalar}, BreakMaskSse2},
    {"avx2", RecordMasksAvx2, {ClassMasksAvx2, KeepBytesAvx2}, BreakMaskAvx2}};

}  // namespace

std::span<const Kernels> AvailableKernels() {
    static const std::span<const Kernels> available = std::span(kKernels).first(HasAvx2() ? 3 : 2);
    return available;
}

const Kernels& ChooseActiveKernels() { return kKernels[HasAvx2() ? 2 : 1]; }

}  // namespace mobconv::text::scan
