// The characters of code page 932 as every rule of the core sees them: which
// bytes lead a double-byte character, how long a character is, how ASCII
// letters fold for the name comparison, and where a line's name ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mobconv::text {

// Lead bytes: 0x81-0x9F and 0xE0-0xFC. The byte after one is its second
// byte, never a special character of its own.
constexpr bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length of the character that starts at `i`: 2 for a lead byte with a byte
// after it, else 1 (a lead byte that ends the text stands alone).
inline std::size_t CharLength(std::string_view text, std::size_t i) {
    return (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

// Where the last character of a text that is not empty starts.
std::size_t LastCharStart(std::string_view text);

// ASCII a-z to A-Z; every other byte stays. Folded letters are never lead
// bytes, so folding keeps the character boundaries of a text.
constexpr unsigned char FoldAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The name comparison: equal characters in the same order, where only ASCII
// letters fold; double-byte characters compare byte for byte, so their second
// bytes never fold.
bool NamesMatch(std::string_view a, std::string_view b);

// A hash that agrees with the name comparison: texts that match hash alike.
std::uint64_t FoldedHash(std::string_view text);

// The name separator of a NAME=VALUE line.
inline constexpr char kNameSeparator = '=';

// Position of the first "=" that is not part of a double-byte character, or
// npos.
std::size_t FindNameSeparator(std::string_view line);

// True when the name separator of a line made of `name`, "=" and a value is
// the "=" right after the name: so it is when the name holds no "=" and no
// byte from 0x80 (no lead byte takes the "=" with it). Cheaper than a
// search of the line.
bool SeparatorFollows(std::string_view name);

}  // namespace mobconv::text
