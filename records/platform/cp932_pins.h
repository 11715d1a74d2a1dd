// Where glibc's CP932 and Windows' code page 932 part, the one result that the
// codec gives on both: the bytes and characters that a plain CP932 text uses
// keep their common meaning, and the rest follow glibc. glibc's converter
// gives these by itself; the Windows codec applies them over the system's
// tables. Every row is checked on both platforms.
#pragma once

#include <string_view>

namespace mobconv::platform {

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Single bytes outside the code page, which Windows alone decodes.
struct DecodePin {
    unsigned char byte;
    std::string_view utf8;
};
inline constexpr DecodePin kDecodePins[] = {
    {0x80, kReplacementCharacter},  // Windows: U+0080
    {0xA0, kReplacementCharacter},  // Windows: U+F8F0
    {0xFD, kReplacementCharacter},  // Windows: U+F8F1
    {0xFE, kReplacementCharacter},  // Windows: U+F8F2
    {0xFF, kReplacementCharacter},  // Windows: U+F8F3
};

// Characters (as UTF-8) that only one side encodes: glibc also takes the JIS
// forms of a few code page 932 characters, Windows gives the five bytes above
// a character of their own.
struct EncodePin {
    std::string_view utf8;
    std::string_view cp932;
};
inline constexpr EncodePin kEncodePins[] = {
    {"\xC2\x80", "?"},             // U+0080
    {"\xC2\xA2", "\x81\x91"},      // U+00A2 ¢, as U+FFE0 ￠
    {"\xC2\xA3", "\x81\x92"},      // U+00A3 £, as U+FFE1 ￡
    {"\xC2\xA5", "\x5C"},          // U+00A5 ¥, as the byte Japanese fonts show as ¥
    {"\xC2\xAC", "\x81\xCA"},      // U+00AC ¬, as U+FFE2 ￢
    {"\xE2\x80\x94", "\x81\x5C"},  // U+2014 —, as U+2015 ―
    {"\xE2\x80\x96", "\x81\x61"},  // U+2016 ‖, as U+2225 ∥
    {"\xE2\x80\xBE", "\x7E"},      // U+203E ‾, as the byte Japanese fonts show as ‾
    {"\xE2\x88\x92", "\x81\x7C"},  // U+2212 −, as U+FF0D －
    {"\xE3\x80\x9C", "\x81\x60"},  // U+301C 〜, as U+FF5E ～
    {"\xEF\xA3\xB0", "?"},         // U+F8F0
    {"\xEF\xA3\xB1", "?"},         // U+F8F1
    {"\xEF\xA3\xB2", "?"},         // U+F8F2
    {"\xEF\xA3\xB3", "?"},         // U+F8F3
};

}  // namespace mobconv::platform
