// The bytes that the line split and the record scan tell apart, each class
// once: the line breaks and the text's end, and the record's byte classes
// (blanks 0x01-0x20, the comma, the quote, lead bytes). The block masks of
// records/text/scan/ compute the same classes many bytes at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "records/text/code_page.h"

namespace mobconv::text {

// The bytes at which the line split stops: CR and LF end a line, NUL the
// text.
inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';
inline constexpr char kTextEnd = '\0';
constexpr bool IsLineBreakByte(char c) { return c == kCr || c == kLf || c == kTextEnd; }

inline constexpr char kDelimiter = ',';
inline constexpr char kQuote = '"';

enum : std::uint8_t { kBlankByte = 1, kCommaByte = 2, kQuoteByte = 4, kLeadByte = 8 };
inline constexpr std::array<std::uint8_t, 256> kRecordByteClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t c = 0x01; c <= 0x20; ++c) table[c] = kBlankByte;
    table[static_cast<unsigned char>(kDelimiter)] = kCommaByte;
    table[static_cast<unsigned char>(kQuote)] = kQuoteByte;
    for (std::size_t c = 0x80; c <= 0xFF; ++c) {
        if (IsLeadByte(static_cast<unsigned char>(c))) table[c] = kLeadByte;
    }
    return table;
}();

inline std::uint8_t RecordByteClass(char c) {
    return kRecordByteClass[static_cast<unsigned char>(c)];
}

}  // namespace mobconv::text
