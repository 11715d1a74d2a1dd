// x86-64: the searches sixteen bytes at a time by SSE2, which every such
// processor has, and FindShort thirty-two at a time by AVX2 where the
// scanners run their AVX2 kernels; the last bytes of a short text a word at
// a time.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "records/text/bytes.h"
#include "records/text/scan/byte_masks.h"

namespace mobconv::text::bytes {
namespace {

__m128i Load16(const char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

__attribute__((target("avx2"))) __m256i Load32(const char* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// Bit i: the high bit of byte i.
std::uint64_t Bits(__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }

__attribute__((target("avx2"))) std::uint64_t Bits(__m256i v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

// Bit i: byte i of the sixteen is `c`.
std::uint64_t Equals(__m128i v, __m128i c) { return Bits(_mm_cmpeq_epi8(v, c)); }

std::size_t FindByteSse2(std::string_view text, char c, std::size_t from) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    const __m128i needle = _mm_set1_epi8(c);
    if (from >= size) return npos;
    std::size_t i = from;
    // Sixty-four bytes a step for the long texts (a file's NUL), tested at
    // once, then sixteen.
    for (; i + 64 <= size; i += 64) {
        const __m128i a = _mm_cmpeq_epi8(Load16(data + i), needle);
        const __m128i b = _mm_cmpeq_epi8(Load16(data + i + 16), needle);
        const __m128i d = _mm_cmpeq_epi8(Load16(data + i + 32), needle);
        const __m128i e = _mm_cmpeq_epi8(Load16(data + i + 48), needle);
        const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(d, e));
        if (_mm_movemask_epi8(any) == 0) continue;
        const std::uint64_t marks = Bits(a) | Bits(b) << 16 | Bits(d) << 32 | Bits(e) << 48;
        return i + static_cast<std::size_t>(std::countr_zero(marks));
    }
    for (; i + 16 <= size; i += 16) {
        const std::uint64_t marks = Equals(Load16(data + i), needle);
        if (marks != 0) return i + static_cast<std::size_t>(std::countr_zero(marks));
    }
    if (i == size) return npos;
    if (size < 16) return FindByteWords(text, c, i);
    // The last sixteen bytes, less those already seen.
    const std::uint64_t marks = Equals(Load16(data + size - 16), needle) >> (i - (size - 16));
    return marks != 0 ? i + static_cast<std::size_t>(std::countr_zero(marks)) : npos;
}

// One search for a pattern of at least two bytes. The words of first bytes
// and of last bytes give the places worth a look, which are compared whole.
struct ShortSearch {
    const char* data;
    std::size_t length;
    std::size_t lastPlace;  // the last place where the pattern fits
    const char* middle;     // the pattern less its first and its last byte

    ShortSearch(std::string_view text, std::string_view pattern)
        : data(text.data()),
          length(pattern.size()),
          lastPlace(text.size() - pattern.size()),
          middle(pattern.data() + 1) {}

    // The first of the places `marks` gives from `at` that holds the
    // pattern, or npos.
    std::size_t FirstMatch(std::size_t at, std::uint64_t marks) const {
        for (; marks != 0; marks &= marks - 1) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(marks));
            if (EqualBytes(data + place + 1, middle, length - 2)) return place;
        }
        return npos;
    }
};

// Whether the pattern's length and the places left settle the search: the
// answer in `found` then.
bool Settled(std::string_view text, std::string_view pattern, std::size_t from,
             std::size_t& found) {
    if (pattern.size() == 1) {
        found = FindByteSse2(text, pattern[0], from);
        return true;
    }
    if (pattern.empty()) {
        found = FindShortWords(text, pattern, from);
        return true;
    }
    if (pattern.size() > text.size() || from > text.size() - pattern.size()) {
        found = npos;
        return true;
    }
    return false;
}

std::size_t FindShortSse2(std::string_view text, std::string_view pattern, std::size_t from) {
    std::size_t found = npos;
    if (Settled(text, pattern, from, found)) return found;
    const ShortSearch search(text, pattern);
    const std::size_t lastPlace = search.lastPlace;
    // Fewer than sixteen places: a word at a time.
    if (lastPlace - from < 15) return FindShortWords(text, pattern, from);
    const __m128i first = _mm_set1_epi8(pattern.front());
    const __m128i last = _mm_set1_epi8(pattern.back());
    const auto candidates = [&](std::size_t at) {
        return _mm_and_si128(_mm_cmpeq_epi8(Load16(search.data + at), first),
                             _mm_cmpeq_epi8(Load16(search.data + at + search.length - 1), last));
    };
    std::size_t i = from;
    // Sixty-four places a step, tested at once, while they fit.
    for (; i + 63 <= lastPlace; i += 64) {
        const __m128i a = candidates(i);
        const __m128i b = candidates(i + 16);
        const __m128i d = candidates(i + 32);
        const __m128i e = candidates(i + 48);
        const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(d, e));
        if (_mm_movemask_epi8(any) == 0) continue;
        found = search.FirstMatch(i, Bits(a) | Bits(b) << 16 | Bits(d) << 32 | Bits(e) << 48);
        if (found != npos) return found;
    }
    // Then sixteen, the last step overlapping the one before.
    while (i <= lastPlace) {
        const std::size_t at = std::min(i, lastPlace - 15);
        found = search.FirstMatch(i, Bits(candidates(at)) >> (i - at));
        if (found != npos) return found;
        i = at + 16;
    }
    return npos;
}

// The marks of the thirty-two places from `at`. (A lambda would not take
// the function's target.)
__attribute__((target("avx2"))) __m256i Candidates(const ShortSearch& search, std::size_t at,
                                                   __m256i first, __m256i last) {
    return _mm256_and_si256(_mm256_cmpeq_epi8(Load32(search.data + at), first),
                            _mm256_cmpeq_epi8(Load32(search.data + at + search.length - 1), last));
}

__attribute__((target("avx2"))) std::size_t FindShortAvx2(std::string_view text,
                                                          std::string_view pattern,
                                                          std::size_t from) {
    std::size_t found = npos;
    if (Settled(text, pattern, from, found)) return found;
    const ShortSearch search(text, pattern);
    const std::size_t lastPlace = search.lastPlace;
    if (lastPlace - from < 31) return FindShortSse2(text, pattern, from);
    const __m256i first = _mm256_set1_epi8(pattern.front());
    const __m256i last = _mm256_set1_epi8(pattern.back());
    std::size_t i = from;
    for (; i + 63 <= lastPlace; i += 64) {
        const __m256i a = Candidates(search, i, first, last);
        const __m256i b = Candidates(search, i + 32, first, last);
        if (_mm256_testz_si256(_mm256_or_si256(a, b), _mm256_or_si256(a, b)) != 0) continue;
        found = search.FirstMatch(i, Bits(a) | Bits(b) << 32);
        if (found != npos) return found;
    }
    while (i <= lastPlace) {
        const std::size_t at = std::min(i, lastPlace - 31);
        found = search.FirstMatch(i, Bits(Candidates(search, at, first, last)) >> (i - at));
        if (found != npos) return found;
        i = at + 32;
    }
    return npos;
}

constexpr SearchWay kWays[] = {{"words", FindByteWords, FindShortWords},
                               {"sse2", FindByteSse2, FindShortSse2},
                               {"avx2", FindByteSse2, FindShortAvx2}};

// The way of the processor the scanners chose.
bool TakesAvx2() { return scan::ActiveKernels().name == "avx2"; }

}  // namespace

std::span<const SearchWay> AvailableSearchWays() {
    static const std::span<const SearchWay> available = std::span(kWays).first(TakesAvx2() ? 3 : 2);
    return available;
}

std::size_t FindByte(std::string_view text, char c, std::size_t from) {
    return FindByteSse2(text, c, from);
}

std::size_t FindShort(std::string_view text, std::string_view pattern, std::size_t from) {
    static const FindShortFunction way = AvailableSearchWays().back().findShort;
    return way(text, pattern, from);
}

}  // namespace mobconv::text::bytes
