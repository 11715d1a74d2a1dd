// The code page 932 codec for display and terminal: Windows code page 932,
// not JIS Shift_JIS, where the two differ.
#include <gtest/gtest.h>

#include <string_view>

#include "records/platform/cp932.h"
#include "records/platform/cp932_pins.h"
#include "tests/support/bytes.h"

namespace mobconv {
namespace {

using namespace std::string_view_literals;

struct PairCase {
    const char* name;
    std::string_view cp932;
    std::string_view utf8;
};

// Characters that convert both ways unchanged.
const PairCase kPairCases[] = {
    {"WaveDash8160IsFullwidthTilde", "\x81\x60"sv, "\xEF\xBD\x9E"sv},     // U+FF5E
    {"Backslash815FIsFullwidth", "\x81\x5F"sv, "\xEF\xBC\xBC"sv},         // U+FF3C
    {"CircledOne8740", "\x87\x40"sv, "\xE2\x91\xA0"sv},                   // U+2460
    {"Minus817CIsFullwidthHyphenMinus", "\x81\x7C"sv, "\xEF\xBC\x8D"sv},  // U+FF0D
    {"ParallelTo8161", "\x81\x61"sv, "\xE2\x88\xA5"sv},                   // U+2225
    {"Byte5CIsBackslash", "\x5C"sv, "\x5C"sv},                            // U+005C
    {"Byte7EIsTilde", "~"sv, "~"sv},                                      // U+007E
    {"HalfwidthKatakana", "\xB1"sv, "\xEF\xBD\xB1"sv},                    // U+FF71
    {"Hyo955C", "\x95\x5C"sv, "\xE8\xA1\xA8"sv},                          // 表
    {"AsciiAndControls", "a,\"=\t\r\n"sv, "a,\"=\t\r\n"sv},
    {"NulKept", "a\0b"sv, "a\0b"sv},
    {"Empty", ""sv, ""sv},
};

TEST(Cp932, ConvertsBothWays) {
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.utf8, platform::Cp932ToUtf8(c.cp932));
        EXPECT_BYTES(c.cp932, platform::Utf8ToCp932(c.utf8));
    }
}

const PairCase kInvalidCp932Cases[] = {
    {"Byte80",
     "a\x80"
     "b"sv,
     "a\xEF\xBF\xBD"
     "b"sv},
    {"ByteA0", "\xA0"sv, "\xEF\xBF\xBD"sv},
    {"ByteFD",
     "\xFD"
     "a"sv,
     "\xEF\xBF\xBD"
     "a"sv},
    {"LeadByteAtTheEnd", "a\x83"sv, "a\xEF\xBF\xBD"sv},
    {"TwoBadBytes", "\x80\x80"sv, "\xEF\xBF\xBD\xEF\xBF\xBD"sv},
};

TEST(Cp932, InvalidBytesBecomeReplacementCharacters) {
    for (const PairCase& c : kInvalidCp932Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.utf8, platform::Cp932ToUtf8(c.cp932));
    }
}

const PairCase kMissingCases[] = {
    {"EWithAcute", "caf?"sv, "caf\xC3\xA9"sv},  // é
    {"EuroSign", "? 5"sv, "\xE2\x82\xAC 5"sv},  // €
    {"Emoji", "a?b"sv,
     "a\xF0\x9F\x98\x80"
     "b"sv},  // one "?" for four bytes
    {"InvalidUtf8Byte", "a?b"sv,
     "a\xFF"
     "b"sv},
    {"TruncatedUtf8AtTheEnd", "a?"sv, "a\xE8\xA1"sv},
    {"BetweenJapanese", "\x95\x5C?\x95\x5C"sv, "\xE8\xA1\xA8\xC3\xA9\xE8\xA1\xA8"sv},
};

TEST(Cp932, CharactersCp932LacksBecomeQuestionMarks) {
    for (const PairCase& c : kMissingCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.cp932, platform::Utf8ToCp932(c.utf8));
    }
}

// Where glibc's CP932 and Windows' code page 932 part, both builds give the
// one result that the pin table names; each row between two ASCII letters, so
// that it is read as a character of its own.
TEST(Cp932, GivesThePinnedResultWhereThePlatformsPart) {
    for (const auto& pin : platform::kDecodePins) {
        SCOPED_TRACE(test::Hex(std::string(1, static_cast<char>(pin.byte))));
        EXPECT_BYTES(
            "a" + std::string(pin.utf8) + "b",
            platform::Cp932ToUtf8("a" + std::string(1, static_cast<char>(pin.byte)) + "b"));
    }
    for (const auto& pin : platform::kEncodePins) {
        SCOPED_TRACE(test::Hex(pin.utf8));
        EXPECT_BYTES("a" + std::string(pin.cp932) + "b",
                     platform::Utf8ToCp932("a" + std::string(pin.utf8) + "b"));
    }
}

// Converting must work on texts far larger than any internal buffer.
TEST(Cp932, LongText) {
    std::string cp932;
    std::string utf8;
    for (int i = 0; i < 5000; ++i) {
        cp932 +=
            "\x95\x5C"
            "a\x81\x60";
        utf8 +=
            "\xE8\xA1\xA8"
            "a\xEF\xBD\x9E";
    }
    EXPECT_BYTES(utf8, platform::Cp932ToUtf8(cp932));
    EXPECT_BYTES(cp932, platform::Utf8ToCp932(utf8));
}

}  // namespace
}  // namespace mobconv
