// Which bytes of code page 932 lead a double-byte character.
#pragma once

namespace mobconv {

// Code page 932 lead bytes: 0x81-0x9F and 0xE0-0xFC. The byte after one is
// its second byte, never a special character of its own.
constexpr bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace mobconv
