#include "records/text/bytes.h"

#include <bit>
#include <cstdint>

namespace mobconv::text::bytes {
namespace {

// Place of the byte of the lowest high bit in a word's marks.
std::size_t FirstMarked(std::uint64_t marks) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

}  // namespace

std::size_t FindByteWords(std::string_view text, char c, std::size_t from) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    const auto byte = static_cast<unsigned char>(c);
    std::size_t i = from;
    if (i >= size) return npos;
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t marks = scan::BytesEqual(scan::Load<8>(data + i), byte);
        if (marks != 0) return i + FirstMarked(marks);
    }
    if (i == size) return npos;
    // The padding's zero bytes are no match, even for a NUL.
    const std::uint64_t marks =
        scan::BytesEqual(scan::LoadRest(data + i, size - i), byte) & scan::FirstBytes(size - i);
    return marks != 0 ? i + FirstMarked(marks) : npos;
}

std::size_t FindShortWords(std::string_view text, std::string_view pattern, std::size_t from) {
    const std::size_t size = text.size();
    const std::size_t length = pattern.size();
    if (length == 0) return from <= size ? from : npos;
    if (length == 1) return FindByteWords(text, pattern[0], from);
    if (length > size || from > size - length) return npos;
    const char* const data = text.data();
    const auto first = static_cast<unsigned char>(pattern.front());
    const auto last = static_cast<unsigned char>(pattern.back());
    const char* const middle = pattern.data() + 1;
    const std::size_t middleLength = length - 2;
    std::size_t i = from;
    // Eight places at a time, while all eight can hold the pattern: the
    // words of first bytes and of last bytes give the places worth a look.
    for (; i + 7 + length <= size; i += 8) {
        std::uint64_t marks = scan::BytesEqual(scan::Load<8>(data + i), first) &
                              scan::BytesEqual(scan::Load<8>(data + i + length - 1), last);
        for (; marks != 0; marks &= marks - 1) {
            const std::size_t at = i + FirstMarked(marks);
            if (EqualBytes(data + at + 1, middle, middleLength)) return at;
        }
    }
    for (; i + length <= size; ++i) {
        if (data[i] == pattern.front() && data[i + length - 1] == pattern.back() &&
            EqualBytes(data + i + 1, middle, middleLength)) {
            return i;
        }
    }
    return npos;
}

}  // namespace mobconv::text::bytes
