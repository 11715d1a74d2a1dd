// The UTF-8 detection rule and the conversion of UTF-8 inputs to code page
// 932, on texts; the reading of files through them is text_input_test.cpp.
#include "records/input_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "records/cp932_characters.h"
#include "records/errors.h"
#include "records/platform/cp932.h"
#include "tests/support/bytes.h"
#include "tests/support/cp932_corpus.h"
#include "tests/support/failures.h"

namespace mobconv {
namespace {

using namespace std::string_view_literals;

struct JudgeCase {
    const char* name;
    std::string_view text;
    bool utf8;
};

const JudgeCase kJudgeCases[] = {
    {"Empty", ""sv, false},
    {"AsciiOnly", "1,A,Name\r\n2,B,Other\r\n"sv, false},
    // 名前,ソード in code page 932: 0x96 cannot start a UTF-8 character.
    {"Cp932Japanese", "1,A,\x96\xBC\x91\x4F,\x83\x5C\x81\x5B\x83\x68\r\n"sv, false},
    {"Cp932HalfwidthKana", "1,A,\xB1\xB2\xB3\r\n"sv, false},
    // ﾃｩ (0xC3 0xA9) is also é in UTF-8: valid as both, so code page 932.
    {"HalfwidthKanaPairsValidAsBoth", "1,A,\xC3\xA9\xC3\xA9\r\n"sv, false},
    // 名前 in UTF-8 reads as three kanji of code page 932: valid as both,
    // and its UTF-8 reading is Japanese.
    {"Utf8ValidAsBoth", "1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n"sv, true},
    // ゴ in UTF-8 (E3 82 B4) is 繧ｴ in code page 932, a second-level kanji
    // and a half-width katakana: UTF-8 read as code page 932.
    {"KatakanaValidAsBoth", "\xE3\x82\xB4\r\n"sv, true},
    // Second-level kanji of code page 932 (鰺 0xE8 0x40, 蘂 0xE4 0x5B):
    // their trail bytes are no UTF-8.
    {"SecondLevelKanji", "1,\xE8\x40\xE4\x5B\r\n"sv, false},
    // Half-width katakana alone: ﾗﾝﾀﾞﾑ pairs no UTF-8 lead with a
    // continuation byte.
    {"HalfwidthKatakanaOnly", "1,\xD7\xDD\xC0\xDE\xD1\r\n"sv, false},
    // Valid as both, a line Japanese in UTF-8 and one Latin (ﾃｩ, é): the
    // first is evidence of UTF-8, the second of nothing.
    {"ValidAsBothOneLineLatin", "\xE3\x82\xB4\r\n\xC3\xA9\r\n"sv, true},
    {"ValidAsBothLatinOnly", "\xC3\xA9\r\n\xC3\xA9\r\n"sv, false},
    // A line valid as both, Japanese in UTF-8, then one that is no UTF-8:
    // a change.
    {"ValidAsBothThenCp932", "\xE3\x82\xB4\r\n\x96\xBC\r\n"sv, false},
    // The UTF-8 line is evidence, and the next line's 0x96 is no UTF-8: a
    // change, which is no UTF-8 text.
    {"Utf8LineThenCp932Line", "1,A,\xE5\x90\x8D\r\n2,\x96\xBC\r\n"sv, false},
    // 名 in UTF-8: read as code page 932, 0x8D would take the comma.
    {"Utf8BeforeComma", "1,A,\xE5\x90\x8D,b\r\n"sv, true},
    {"Utf8BeforeLineBreak", "1,A,\xE5\x90\x8D\r\n"sv, true},
    {"Utf8AtTheEnd", "1,A,\xE5\x90\x8D"sv, true},
    // ！ (EF BC 81): no code page 932 character has the lead 0xEF.
    {"Utf8UnassignedLead", "1,A,\xEF\xBC\x81\xEF\xBC\x81\r\n"sv, true},
    // é (C3 A9) reads as two half-width katakana: valid as both.
    {"Utf8LatinValidAsBoth", "caf\xC3\xA9\r\n"sv, false},
    // ā (C4 81) before a CR: 0x81 would be a lead byte before CR.
    {"Utf8LatinBeforeBreak", "\xC4\x81\r\n"sv, true},
    {"Utf8FourBytes", "a\xF0\x9F\x98\x80z"sv, true},
    {"Utf8ThenCp932", "1,A,\xE5\x90\x8D,\x96\xBC\r\n"sv, false},
    {"CutOffAtTheEnd", "1,A,\xE5\x90"sv, false},
    {"Overlong", "\xC0\xAF,"sv, false},
    {"OverlongThreeBytes", "\xE0\x80\xAF,"sv, false},
    {"Surrogate", "\xED\xA0\x80,"sv, false},
    {"BeyondLastCodePoint", "\xF4\x90\x80\x80,"sv, false},
    {"LoneContinuation", "a\x80z"sv, false},
    {"LeadByteAtTheEnd", "a\x82"sv, false},
    {"MarkOnly", "\xEF\xBB\xBF"sv, true},
    {"MarkThenAscii",
     "\xEF\xBB\xBF"
     "1,A,b\r\n"sv,
     true},
    // The mark decides by itself; the bytes after it fail when converted.
    {"MarkThenCp932", "\xEF\xBB\xBF\x96\xBC"sv, true},
    {"MarkCutShort", "\xEF\xBB"sv, false},
};

TEST(EncodingJudge, JudgesTheWholeText) {
    for (const JudgeCase& c : kJudgeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.utf8, IsUtf8Text(c.text)) << test::Hex(c.text);
    }
}

// Fed in two pieces, split anywhere, the judge says what it says of the
// whole (the mark aside, which only a whole text shows).
TEST(EncodingJudge, GivesTheSameVerdictPieceByPiece) {
    for (const JudgeCase& c : kJudgeCases) {
        if (c.text.starts_with(kByteOrderMark)) continue;
        for (std::size_t split = 0; split <= c.text.size(); ++split) {
            SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(split));
            EncodingJudge judge;
            judge.Add(c.text.substr(0, split));
            judge.Add(c.text.substr(split));
            judge.Finish();
            EXPECT_EQ(c.utf8, judge.IsUtf8());
        }
    }
}

// Every ordinary character alone between ASCII, and next to every half-width
// katakana on either side: the only code page 932 texts of these that are
// judged UTF-8 are UTF-8 read as code page 932, a second-level kanji with a
// trail byte 0x80-0xBF and a half-width katakana after it, whose UTF-8
// reading is one kana or kanji.
TEST(EncodingJudge, NoOrdinaryCharacterNextToKanaIsTakenForUtf8) {
    const test::Cp932Pools pools = test::Cp932Pools::Make();
    std::size_t judged = 0;
    std::size_t misjudged = 0;
    for (const auto* pool : {&pools.jis, &pools.necRow13, &pools.necIbm, &pools.ibm}) {
        for (const std::string& character : *pool) {
            const auto lead = static_cast<unsigned char>(character[0]);
            const auto trail = static_cast<unsigned char>(character[1]);
            const bool utf8ReadAsCp932 =
                lead >= 0xE2 && lead <= 0xE9 && trail >= 0x80 && trail <= 0xBF;
            const auto judge = [&](const std::string& text, bool mayBeUtf8) {
                ++judged;
                if (!IsUtf8Text(text) || mayBeUtf8) return;
                ++misjudged;
                ADD_FAILURE() << "taken for UTF-8: " << test::Hex(text);
            };
            judge("a," + character + "\r\n", false);
            for (const std::string& kana : pools.halfwidth) {
                judge("," + character + kana + "\r\n", utf8ReadAsCp932);
                judge("," + kana + character + "\r\n", false);
            }
        }
    }
    EXPECT_EQ(misjudged, 0u) << "of " << judged;
}

// Random files of ordinary code page 932 text (tests/support/cp932_corpus.h;
// the benchmark measures many more): none is judged UTF-8.
TEST(EncodingJudge, NoRandomCodePage932FileIsTakenForUtf8) {
    const test::Cp932Pools pools = test::Cp932Pools::Make();
    test::CorpusRandom random(932);
    for (int file = 0; file < 20000; ++file) {
        const std::string text = test::RandomCp932File(pools, random, 1 + random.Below(12));
        if (IsUtf8Text(text)) {
            ADD_FAILURE() << "file " << file << " taken for UTF-8: " << test::HexStart(text);
        }
    }
}

struct ConvertCase {
    const char* name;
    std::string_view utf8;
    std::string_view cp932;
};

// Where code page 932 holds a character twice, the form that Windows writes.
const ConvertCase kConvertCases[] = {
    {"Ascii", "a,\"=\t\r\n~\\"sv, "a,\"=\t\r\n~\\"sv},
    {"Kanji", "\xE5\x90\x8D\xE5\x89\x8D"sv, "\x96\xBC\x91\x4F"sv},         // 名前
    {"SecondByte5C", "\xE8\xA1\xA8\xE3\x82\xBD"sv, "\x95\x5C\x83\x5C"sv},  // 表ソ
    {"HalfwidthKatakana", "\xEF\xBD\xB1\xEF\xBE\x9F"sv, "\xB1\xDF"sv},     // ｱﾟ
    {"Greek", "\xCE\xB1"sv, "\x83\xBF"sv},                                 // α
    {"RomanOneNecRow13", "\xE2\x85\xA0"sv, "\x87\x54"sv},                  // Ⅰ, not FA4A
    {"SmallRomanOneIbm", "\xE2\x85\xB0"sv, "\xFA\x40"sv},                  // ⅰ, not EEEF
    {"NotSignJis", "\xEF\xBF\xA2"sv, "\x81\xCA"sv},                        // ￢, not EEF9/FA54
    {"BecauseJis", "\xE2\x88\xB5"sv, "\x81\xE6"sv},                        // ∵, not 879A/FA5B
    {"NumeroNecRow13", "\xE2\x84\x96"sv, "\x87\x82"sv},                    // №, not FA59
    {"CompanyNecRow13", "\xE3\x88\xB1"sv, "\x87\x8A"sv},                   // ㈱, not FA58
    {"ApostropheIbm", "\xEF\xBC\x87"sv, "\xFA\x56"sv},                     // ＇, not EEFB
    {"KanjiIbm", "\xE7\xBA\x8A"sv, "\xFA\x5C"sv},                          // 纊, not ED40
    {"UserDefined", "\xEE\x80\x80"sv, "\xF0\x40"sv},                       // U+E000
    {"WaveDashPinned", "\xE3\x80\x9C"sv, "\x81\x60"sv},                    // 〜 as ～
    {"YenSignPinned", "\xC2\xA5"sv, "\x5C"sv},                             // ¥
    {"EmDashPinned", "\xE2\x80\x94"sv, "\x81\x5C"sv},                      // — as ―
    {"NulEndsTheText", "a\0\xC3\xA9"sv, "a\0"sv},
};

TEST(InputConverter, GivesTheFormThatWindowsWrites) {
    for (const ConvertCase& c : kConvertCases) {
        SCOPED_TRACE(c.name);
        std::string out(c.utf8.size(), '\0');
        InputConverter converter(InputEncoding::kUtf8, "in.txt", true);
        const InputConverter::Step step =
            converter.Convert(c.utf8.data(), c.utf8.size(), out.data(), true);
        EXPECT_EQ(step.read, c.utf8.size());
        out.resize(step.written);
        EXPECT_BYTES(c.cp932, out);
    }
}

// Split anywhere, with each part converted in place: the same bytes.
TEST(InputConverter, KeepsACharacterCutOffForTheNextPiece) {
    for (const ConvertCase& c : kConvertCases) {
        for (std::size_t split = 0; split <= c.utf8.size(); ++split) {
            SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(split));
            InputConverter converter(InputEncoding::kUtf8, "in.txt", true);
            std::string text(c.utf8.substr(0, split));
            std::string out;
            InputConverter::Step step =
                converter.Convert(text.data(), text.size(), text.data(), false);
            out.append(text, 0, step.written);
            if (!converter.Ended()) {
                std::string rest = text.substr(step.read) + std::string(c.utf8.substr(split));
                step = converter.Convert(rest.data(), rest.size(), rest.data(), true);
                EXPECT_EQ(step.read, rest.size());
                out.append(rest, 0, step.written);
            }
            EXPECT_BYTES(c.cp932, out);
        }
    }
}

struct FailureCase {
    const char* name;
    std::string_view utf8;
    std::uint64_t line;
    char32_t codePoint;      // for a character that code page 932 lacks
    std::string_view bytes;  // else the bytes that are no UTF-8
};

const FailureCase kFailureCases[] = {
    {"EAcuteOnLineOne", "caf\xC3\xA9"sv, 1, 0xE9, ""sv},
    {"AfterCrLf", "a\r\nb\r\n\xE2\x82\xAC"sv, 3, 0x20AC, ""sv},  // €
    {"AfterLoneCrAndLf", "a\rb\n\n\xEF\xBB\xBF"sv, 4, 0xFEFF, ""sv},
    {"LfCrIsTwoBreaks", "a\n\r\xF0\x9F\x98\x80"sv, 3, 0x1F600, ""sv},
    {"NoFormPinned", "\xC2\x80"sv, 1, 0x80, ""sv},
    {"Cp932AfterMark", "a\r\n\x96\xBC"sv, 2, 0, "\x96"sv},
    {"BrokenSequence", "\xE5\x90,"sv, 1, 0, "\xE5\x90"sv},
    {"CutOffAtTheEnd", "ok\n\xE5\x90"sv, 2, 0, "\xE5\x90"sv},
};

TEST(InputConverter, FailsNamingTheLineAndTheCharacter) {
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(c.name);
        std::string text(c.utf8);
        InputConverter converter(InputEncoding::kUtf8, "in.txt", true);
        const std::string expected =
            c.bytes.empty() ? UnencodableCharacterMessage("in.txt", c.line, c.codePoint)
                            : InvalidUtf8Message("in.txt", c.line, c.bytes);
        EXPECT_TRUE(test::ThrowsWith<EFOpenError>(
            [&] { converter.Convert(text.data(), text.size(), text.data(), true); }, expected));
    }
}

// The conversion's table agrees with the platform's own encoder (glibc's
// CP932, or WideCharToMultiByte for code page 932 with the pins) on every
// character of the BMP, and so gives the same bytes on both systems.
TEST(Cp932Characters, AgreeWithThePlatformEncoderOnEveryCharacter) {
    std::size_t forms = 0;
    for (char32_t point = 0x80; point <= 0xFFFF; ++point) {
        if (point >= 0xD800 && point <= 0xDFFF) continue;
        std::string utf8;
        if (point < 0x800) {
            utf8 = {static_cast<char>(0xC0 | point >> 6), static_cast<char>(0x80 | (point & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | point >> 12),
                    static_cast<char>(0x80 | (point >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (point & 0x3F))};
        }
        const cp932::Form form = cp932::FormOf(point);
        const std::string ours(reinterpret_cast<const char*>(form.bytes), form.size);
        const std::string platform = platform::Utf8ToCp932(utf8);
        if (form.size > 0) ++forms;
        if ((platform == "?" ? std::string() : platform) != ours) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(point) << ": ours "
                          << test::Hex(ours) << ", the platform's " << test::Hex(platform);
        }
    }
    // JIS X 0208, NEC row 13, the IBM extensions, half-width katakana, the
    // user-defined area and the pinned characters, each once.
    EXPECT_GT(forms, 9000u);
}

}  // namespace
}  // namespace mobconv
