// How far one UTF-8 character reaches, for the codecs that step over UTF-8
// text they cannot convert.
#pragma once

#include <cstddef>
#include <string_view>

namespace mobconv::text {

// The bytes of one UTF-8 character at the start of `text` (not empty), or of
// the bad sequence there: its lead byte and the continuation bytes that
// follow, as far as the lead byte asks for them.
inline std::size_t Utf8UnitLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    while (length < want && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

}  // namespace mobconv::text
