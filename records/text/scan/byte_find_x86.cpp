// x86-64: the searches sixteen bytes at a time by SSE2, which every such
// processor has; the last bytes of a text a word at a time.
#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "records/text/bytes.h"

namespace mobconv::bytes {
namespace {

__m128i Load16(const char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Bit i: byte i of the sixteen is `c`.
std::uint32_t Equals(__m128i v, __m128i c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)));
}

}  // namespace

std::size_t FindByte(std::string_view text, char c, std::size_t from) {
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
        const std::uint64_t marks =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(a))) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(b))) << 16 |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(d))) << 32 |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(e))) << 48;
        return i + static_cast<std::size_t>(std::countr_zero(marks));
    }
    for (; i + 16 <= size; i += 16) {
        const std::uint32_t marks = Equals(Load16(data + i), needle);
        if (marks != 0) return i + static_cast<std::size_t>(std::countr_zero(marks));
    }
    return FindByteWords(text, c, i);
}

std::size_t FindShort(std::string_view text, std::string_view pattern, std::size_t from) {
    const std::size_t size = text.size();
    const std::size_t length = pattern.size();
    if (length < 2)
        return length == 0 ? FindShortWords(text, pattern, from) : FindByte(text, pattern[0], from);
    if (length > size || from > size - length) return npos;
    const char* const data = text.data();
    const __m128i first = _mm_set1_epi8(pattern.front());
    const __m128i last = _mm_set1_epi8(pattern.back());
    const char* const middle = pattern.data() + 1;
    const std::size_t middleLength = length - 2;
    std::size_t i = from;
    // Sixteen places at a time, while all sixteen can hold the pattern.
    for (; i + 15 + length <= size; i += 16) {
        const __m128i firsts = _mm_cmpeq_epi8(Load16(data + i), first);
        const __m128i lasts = _mm_cmpeq_epi8(Load16(data + i + length - 1), last);
        auto marks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(firsts, lasts)));
        for (; marks != 0; marks &= marks - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(marks));
            if (EqualBytes(data + at + 1, middle, middleLength)) return at;
        }
    }
    return FindShortWords(text, pattern, i);
}

}  // namespace mobconv::bytes
