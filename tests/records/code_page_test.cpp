// The name comparison and the hash that agrees with it, on the texts that
// take their word-at-a-time way (ASCII only, eight bytes at a time and the
// rest) and on those that take the character way.
#include "records/text/code_page.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mobconv {
namespace {

struct MatchCase {
    const char* name;
    std::string_view a;
    std::string_view b;
    bool match;
};

const MatchCase kMatchCases[] = {
    {"BothEmpty", "", "", true},
    {"EmptyAndNot", "", "a", false},
    {"SevenBytesFolded", "mob_abc", "MOB_ABC", true},
    {"EightBytesFolded", "mob_abcd", "MOB_ABCD", true},
    {"NineBytesFoldedInTheRest", "mob_abcdz", "MOB_ABCDZ", true},
    {"SixteenBytesFolded", "mob_0001mob_0002", "MOB_0001MOB_0002", true},
    {"SeventeenBytesDifferInTheLast", "mob_0001mob_0002a", "MOB_0001MOB_0002B", false},
    {"DifferInTheFirstWord", "xob_00012", "MOB_00012", false},
    {"AtSignIsNoLetter", "@", "`", false},
    {"BracketIsNoLetter", "[", "{", false},
    {"BraceIsNoLetter", "{", "[", false},
    {"TildeAndCaret", "~", "^", false},
    {"DelIsOrdinary", "\x7F", "_", false},
    {"ZAndz", "zzzzzzzzz", "ZZZZZZZZZ", true},
    {"AAnda", "aaaaaaaa", "AAAAAAAA", true},
    {"SecondByteNeverFolds", "\x83\x41", "\x83\x61", false},
    {"LetterBesideDoubleByteFolds", "b\x83\x41xyzwvut", "B\x83\x41XYZWVUT", true},
    {"LeadByteEndsTheText", "ab\x83", "AB\x83", true},
    {"HighByteAgainstLetter", "a\xE0", "A\xC0", false},
};

TEST(NameComparison, MatchesAndHashesAlike) {
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.match, text::NamesMatch(c.a, c.b));
        EXPECT_EQ(c.match, text::NamesMatch(c.b, c.a));
        if (c.match) {
            EXPECT_EQ(text::FoldedHash(c.a), text::FoldedHash(c.b));
        }
    }
}

// Whether a line of the name, "=" and a value has its separator right after
// the name, against the search of the whole line.
TEST(NameSeparator, FollowsTheNameUnlessTheNameHidesOne) {
    const struct {
        const char* name;
        std::string_view text;
        bool follows;
    } cases[] = {
        {"Empty", "", true},
        {"Ascii", "MOB_000123", true},
        {"EqualsInTheFirstWord", "a=b", false},
        {"EqualsInTheSecondWord", "abcdefgh=i", false},
        {"EqualsAsTheLastOfSixteen", "abcdefghijklmno=", false},
        {"DoubleByteName", "\x83\x41\x83\x8D", false},
        {"EndsInALeadByte", "ab\x81", false},
        {"HighByteInTheSecondWord", "abcdefgh\xA0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.follows, text::SeparatorFollows(c.text));
        // Where it says so, the search agrees; elsewhere the search decides.
        if (c.follows) {
            const std::string line = std::string(c.text) + "=v";
            EXPECT_EQ(c.text.size(), text::FindNameSeparator(line));
        }
    }
}

}  // namespace
}  // namespace mobconv
