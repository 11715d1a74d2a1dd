// The record split as one scan over a record text, shared by TLineList's
// SplitRecord and by jobs that want a record's bytes without building a list.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "records/lead_bytes.h"

namespace mobconv {

// Byte classes of the record rules: what ends a plain field (a comma or a
// blank, 0x01-0x20), what a joined field must be quoted for (those and the
// quote), and which bytes lead a double-byte character.
enum : std::uint8_t { kEndsPlainField = 1, kNeedsQuotes = 2, kLeads = 4 };
inline constexpr std::array<std::uint8_t, 256> kRecordByteClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t c = 0x01; c <= 0x20; ++c) table[c] = kEndsPlainField | kNeedsQuotes;
    table[static_cast<std::size_t>(',')] = kEndsPlainField | kNeedsQuotes;
    table[static_cast<std::size_t>('"')] = kNeedsQuotes;
    for (std::size_t c = 0x80; c <= 0xFF; ++c) {
        if (IsLeadByte(static_cast<unsigned char>(c))) table[c] = kLeads;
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
        while (pos < size && (RecordByteClass(in[pos]) & kEndsPlainField) && in[pos] != ',') ++pos;
        return pos;
    };
    std::size_t pos = skipBlanks(0);
    while (pos < size) {
        char* const field = out;
        if (in[pos] == '"') {
            ++pos;
            while (pos < size) {
                const char c = in[pos];
                if (c == '"') {
                    if (pos + 1 < size && in[pos + 1] == '"') {
                        *out++ = '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;  // the closing quote
                    break;
                }
                *out++ = in[pos++];
                if ((RecordByteClass(c) & kLeads) && pos < size) *out++ = in[pos++];
            }
        } else {
            // Fields are short: copying as we scan beats a call to memcpy.
            while (pos < size) {
                const std::uint8_t cls = RecordByteClass(in[pos]);
                if (cls & kEndsPlainField) break;
                *out++ = in[pos++];
                if ((cls & kLeads) && pos < size) *out++ = in[pos++];
            }
        }
        out = onField(field, out);
        if (out == nullptr) return out;
        pos = skipBlanks(pos);
        if (pos < size && in[pos] == ',') {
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

}  // namespace mobconv
