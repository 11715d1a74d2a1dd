// Eight bytes of a text at a time in a plain 64-bit word, on every
// processor: loads that never read past the text, and exact tests of every
// byte, each giving the high bit of the bytes it holds for.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mobconv::text::scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
inline constexpr std::uint64_t kLowBits = ~kHighBits;

// The first byte in the lowest bits on every processor, so that a byte's
// place in the text is its bit's place over eight.
template <std::size_t kSize>
std::uint64_t Load(const char* bytes) {
    static_assert(kSize == 2 || kSize == 4 || kSize == 8);
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, kSize);
        return word;
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = kSize; i-- > 0;)
            word = word << 8 | static_cast<unsigned char>(bytes[i]);
        return word;
    }
}

// The `size` bytes there (fewer than eight) as a word, padded with zero
// bytes; loads of fixed sizes that may overlap, and no call.
inline std::uint64_t LoadRest(const char* bytes, std::size_t size) {
    if (size >= 4) return Load<4>(bytes) | Load<4>(bytes + size - 4) << (8 * (size - 4));
    if (size >= 2) return Load<2>(bytes) | Load<2>(bytes + size - 2) << (8 * (size - 2));
    return size == 1 ? static_cast<unsigned char>(bytes[0]) : 0;
}

// The word's bytes that are `c`. Exact: no carry runs from byte to byte.
inline std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) {
    const std::uint64_t diff = word ^ (kOnes * c);
    return ~(((diff & kLowBits) + kLowBits) | diff) & kHighBits;
}

// The word's bytes below `limit` (at most 0x80).
inline std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
    return ~(((word & kLowBits) + kOnes * (0x80 - limit)) | word) & kHighBits;
}

// The high bits of the first `size` bytes (up to eight).
inline std::uint64_t FirstBytes(std::size_t size) {
    return size >= 8 ? kHighBits : kHighBits & ((std::uint64_t{1} << (8 * size)) - 1);
}

// Calls `each(at, word, inText)` for the words of the text, the last one
// padded and `inText` the high bits of its bytes that belong to the text,
// until `each` gives false; gives whether it never did.
template <class Each>
bool EachWord(std::string_view text, Each&& each) {
    for (std::size_t at = 0; at < text.size(); at += 8) {
        const std::size_t size = text.size() - at < 8 ? text.size() - at : 8;
        const std::uint64_t word =
            size == 8 ? Load<8>(text.data() + at) : LoadRest(text.data() + at, size);
        if (!each(at, word, FirstBytes(size))) return false;
    }
    return true;
}

}  // namespace mobconv::text::scan
