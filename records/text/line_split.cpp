#include "records/text/line_split.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "records/text/bytes.h"
#include "records/text/scan/byte_masks.h"
#include "records/text/scan/byte_words.h"

namespace mobconv::text {
namespace {

// Position of the first CR, LF or NUL at or after `from`, or the size. A
// block mask at a time, then eight bytes at a time: each byte of a word that
// equals one of the three gets its high bit.
std::size_t FindBreak(std::string_view bytes, std::size_t from,
                      scan::MaskFunction breakMask = scan::ActiveKernels().breakMask) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = from;
    for (; i + scan::kBlockSize <= size; i += scan::kBlockSize) {
        const std::uint64_t marks = breakMask(data + i);
        if (marks != 0) return i + static_cast<std::size_t>(std::countr_zero(marks));
    }
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t word = scan::Load<8>(data + i);
        const std::uint64_t found = scan::BytesEqual(word, kTextEnd) | scan::BytesEqual(word, kCr) |
                                    scan::BytesEqual(word, kLf);
        if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
    while (i < size && !IsLineBreakByte(data[i])) ++i;
    return i;
}

}  // namespace

std::size_t LastLineEnd(std::string_view bytes) {
    std::size_t at = bytes.size();
    // A CR at the end may still become the first half of a CR LF.
    if (at > 0 && bytes[at - 1] == kCr) --at;
    while (at > 0 && !IsLineBreakByte(bytes[at - 1])) --at;
    return at;
}

std::size_t FindLineBreak(std::string_view bytes, std::size_t from) {
    return FindBreak(bytes, from);
}

std::size_t TextLength(std::string_view text) {
    return std::min(bytes::FindByte(text, kTextEnd), text.size());
}

LineStep NextLine(std::string_view bytes, bool complete, LineCursor& cursor,
                  std::string_view& line) {
    const std::size_t begin = cursor.begin;
    const std::size_t at = FindBreak(bytes, std::max(begin, cursor.scanned));
    if (at == bytes.size()) {
        if (!complete) {
            cursor.scanned = at;
            return LineStep::kMore;
        }
        if (begin == at) return LineStep::kEnd;
        // The last line, without a break.
        line = bytes.substr(begin);
        cursor = LineCursor{at, at};
        return LineStep::kLine;
    }
    const char c = bytes[at];
    if (c == kTextEnd) {
        if (begin == at) return LineStep::kEnd;
        line = bytes.substr(begin, at - begin);
        cursor = LineCursor{at, at};  // the NUL ends the text at the next call
        return LineStep::kLine;
    }
    if (c == kCr && at + 1 == bytes.size() && !complete) {
        cursor.scanned = at;
        return LineStep::kMore;
    }
    line = bytes.substr(begin, at - begin);
    std::size_t next = at + 1;
    if (c == kCr && next < bytes.size() && bytes[next] == kLf) ++next;
    cursor = LineCursor{next, next};
    return LineStep::kLine;
}

}  // namespace mobconv::text
