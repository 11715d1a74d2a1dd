// The characters of code page 932 as the codec (records/platform/cp932.h)
// decodes them, gathered once into tables for the reading of UTF-8 inputs:
// which double-byte codes are characters of ordinary text, and the one form
// in which each character that the code page holds is written.
#pragma once

#include <cstdint>

namespace mobconv::cp932 {

// Whether the two bytes are a double-byte character of ordinary text: one
// that the code page assigns (JIS X 0208, NEC row 13, the NEC-selected and
// the IBM extensions), not a code of the user-defined area 0xF040-0xF9FC.
// Every pair is, when the codec cannot decode (its converter could not be
// opened): then only a byte-order mark makes an input UTF-8.
bool IsOrdinaryPair(unsigned char lead, unsigned char trail);

// The code page 932 form of a character: one byte or two, none (size 0)
// when the code page has no character of that code point.
struct Form {
    unsigned char bytes[2] = {0, 0};
    std::uint8_t size = 0;
};

// Where the code page holds a character twice, the form that Windows writes
// (WideCharToMultiByte for code page 932): JIS X 0208 before NEC row 13,
// NEC row 13 before the IBM extensions, and those before the NEC-selected
// copies of them (leads 0xED and 0xEE). The characters that the codec pins
// to one form on both systems (cp932_pins.h) take that form.
Form FormOf(char32_t codePoint);

// Whether the codec gave the tables (false without conversion modules).
bool CharactersKnown();

}  // namespace mobconv::cp932
