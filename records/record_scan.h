// The comma record's rules, each once: the byte classes (blanks 0x01-0x20,
// the comma, the quote, lead bytes), the record split as one scan over a
// record text, the quoting rule of the join, and the join. TLineList's
// SplitRecord and JoinRecord, the leading-fields reader and the converter's
// stat record all go through here.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>

#include "records/code_page.h"

namespace mobconv {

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

// Splits `text` into fields by the record rules. Each field's bytes are
// written at `out`, then `onField(begin, end)` is called with them and gives
// back where the next field is to be written, or nullptr to end the scan
// there. The fields never take more bytes than the text, so with onField
// returning `end`, `out` needs room for text.size() bytes. Returns the end of
// what was written (nullptr when onField ended the scan).
template <class OnField>
char* ScanRecord(std::string_view text, char* out, OnField&& onField) {
    const char* const in = text.data();
    const std::size_t size = text.size();
    auto skipBlanks = [&](std::size_t pos) {
        while (pos < size && RecordByteClass(in[pos]) == kBlankByte) ++pos;
        return pos;
    };
    std::size_t pos = skipBlanks(0);
    while (pos < size) {
        char* const field = out;
        if (in[pos] == kQuote) {
            // Up to the next quote that no quote follows; a pair stands for
            // one quote, and an unclosed field takes the rest of the text.
            ++pos;
            while (pos < size) {
                const char c = in[pos];
                if (c == kQuote) {
                    if (pos + 1 < size && in[pos + 1] == kQuote) {
                        *out++ = kQuote;
                        pos += 2;
                        continue;
                    }
                    ++pos;  // the closing quote
                    break;
                }
                *out++ = in[pos++];
                if (RecordByteClass(c) == kLeadByte && pos < size) *out++ = in[pos++];
            }
        } else {
            // Up to the first blank or comma; a quote here is an ordinary
            // byte. Fields are short: copying as we scan beats memcpy.
            while (pos < size) {
                const std::uint8_t cls = RecordByteClass(in[pos]);
                if (cls & (kBlankByte | kCommaByte)) break;
                *out++ = in[pos++];
                if (cls == kLeadByte && pos < size) *out++ = in[pos++];
            }
        }
        out = onField(field, out);
        if (out == nullptr) return out;
        pos = skipBlanks(pos);
        if (pos < size && in[pos] == kDelimiter) {
            // A comma that is the very last byte adds one empty field.
            if (pos + 1 == size) {
                out = onField(out, out);
                if (out == nullptr) return out;
            }
            pos = skipBlanks(pos + 1);
        }
    }
    return out;
}

// The quoting rule of the join: a field that holds a blank, a comma or a
// quote (scanning by characters) is written quoted.
bool NeedsQuotes(std::string_view field);

// Appends one field as the join writes it: quoted, with every quote doubled,
// when it needs quotes; else unchanged.
void AppendJoinedField(std::string& out, std::string_view field);

// The record join: the fields in order, one comma between two; a record of
// one empty field joins to two quotes (else it would vanish).
template <std::ranges::sized_range Fields>
std::string JoinRecordFields(const Fields& fields) {
    const auto count = std::ranges::size(fields);
    if (count == 1 && std::string_view(*std::ranges::begin(fields)).empty()) {
        return std::string(2, kQuote);
    }
    std::size_t size = 0;
    for (const std::string_view field : fields) size += field.size() + 1;
    std::string text;
    text.reserve(size + 16);  // room for a few quotes; more grows the text
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) text += kDelimiter;
        first = false;
        AppendJoinedField(text, field);
    }
    return text;
}

// True when the line holds no quote and no blank. Such a line splits at its
// commas alone and joins back to itself: the join quotes no field of it.
bool IsPlainRecord(std::string_view line);

}  // namespace mobconv
