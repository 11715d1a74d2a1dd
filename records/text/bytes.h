// The byte searches, comparisons and copies of the jobs' hot loops, done by
// the program rather than by the C library: the one the Windows build runs
// on looks for a byte one byte at a time and pays much for every short
// copy and comparison. Each gives what the standard library gives, byte for
// byte. The searches take vector compares where the processor has a vector
// unit of ours (byte_find_*.cpp), eight-byte words elsewhere; the
// comparison and the copy are inline, by fixed-size loads and stores, which
// the compiler does itself.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "records/text/scan/byte_words.h"

namespace mobconv::text::bytes {

inline constexpr std::size_t npos = std::string_view::npos;

// What text.find(c, from) gives: the first `c` at or after `from`, or npos.
std::size_t FindByte(std::string_view text, char c, std::size_t from = 0);

// What text.find(pattern, from) gives. Each place whose first and last
// bytes match is compared whole, so the time grows with the pattern's
// length times the text's: for short patterns (FindBytes takes the others).
std::size_t FindShort(std::string_view text, std::string_view pattern, std::size_t from = 0);

// The same eight bytes at a time on every processor: the way where there is
// no vector unit of ours, and the tails of the vector ways.
std::size_t FindByteWords(std::string_view text, char c, std::size_t from = 0);
std::size_t FindShortWords(std::string_view text, std::string_view pattern, std::size_t from = 0);

// One way of both searches, for the tests that compare the ways.
using FindByteFunction = std::size_t (*)(std::string_view text, char c, std::size_t from);
using FindShortFunction = std::size_t (*)(std::string_view text, std::string_view pattern,
                                          std::size_t from);
struct SearchWay {
    std::string_view name;
    FindByteFunction findByte;
    FindShortFunction findShort;
};

// Every way this processor runs, the word way first; FindByte and FindShort
// take the last.
std::span<const SearchWay> AvailableSearchWays();

// Whether the `size` bytes at `a` and at `b` are the same: a word at a
// time, the last word overlapping the one before.
inline bool EqualBytes(const char* a, const char* b, std::size_t size) {
    if (size < 8) return scan::LoadRest(a, size) == scan::LoadRest(b, size);
    for (std::size_t i = 0; i + 8 < size; i += 8) {
        if (scan::Load<8>(a + i) != scan::Load<8>(b + i)) return false;
    }
    return scan::Load<8>(a + size - 8) == scan::Load<8>(b + size - 8);
}

// a == b.
inline bool Equal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && EqualBytes(a.data(), b.data(), a.size());
}

// Copies of up to this many bytes are made here, longer ones by the C
// library, whose cost per call no longer counts there.
inline constexpr std::size_t kLongCopy = 512;

// The first and the last kWidth of the `size` bytes (kWidth to 2 * kWidth),
// both loaded before both are stored, since either may cover the other.
template <std::size_t kWidth>
void CopyOverlapping(char* to, const char* from, std::size_t size) {
    char head[kWidth];
    char tail[kWidth];
    std::memcpy(head, from, kWidth);
    std::memcpy(tail, from + size - kWidth, kWidth);
    std::memcpy(to, head, kWidth);
    std::memcpy(to + size - kWidth, tail, kWidth);
}

// std::memcpy(to, from, size), for buffers that do not overlap: fixed-size
// copies, the last one overlapping the one before.
inline void Copy(char* to, const char* from, std::size_t size) {
    if (size > kLongCopy) {
        std::memcpy(to, from, size);
        return;
    }
    if (size >= 16) {
        for (std::size_t i = 0; i + 16 < size; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
        return;
    }
    if (size >= 8) {
        CopyOverlapping<8>(to, from, size);
    } else if (size >= 4) {
        CopyOverlapping<4>(to, from, size);
    } else if (size > 0) {
        const char first = from[0];
        const char middle = from[size / 2];
        const char last = from[size - 1];
        to[0] = first;
        to[size / 2] = middle;
        to[size - 1] = last;
    }
}

}  // namespace mobconv::text::bytes
