// How file bytes become lines and lines become file bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "records/line_list.h"
#include "records/line_reader.h"
#include "tests/support/bytes.h"
#include "tests/support/line_lists.h"
#include "tests/support/scratch_dir.h"

namespace mobconv {
namespace {

using namespace std::string_view_literals;
using test::LinesOf;
using test::ListOf;

// One row drives the four parameterised tests below: splitting from memory, loading from a file,
// reading in pieces, and the round trip through the join.
struct SplitCase {
    const char* name;
    // Holds its own length, so a row can carry a NUL. The rows need the sv suffix for that: built
    // from a plain literal, the view would stop at the first NUL.
    std::string_view bytes;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument type and prints the row's name in place of its raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

// CR LF counts as one break, and a CR or LF outside such a pair as one break each. In "a\r\r\nb"
// the first CR ends "a", the CR LF ends an empty line, and "b" follows. A break at the very end
// opens no further line, and a NUL ends the text wherever it stands.
const SplitCase kSplitCases[] = {
    {"CrLfBetween", "a\r\nb"sv, {"a", "b"}},
    {"CrLfAtEnd", "a\r\nb\r\n"sv, {"a", "b"}},
    {"LfLf", "a\n\nb"sv, {"a", "", "b"}},
    {"LfCrIsTwoBreaks", "a\n\rb"sv, {"a", "", "b"}},
    {"CrCrLf", "a\r\r\nb"sv, {"a", "", "b"}},
    {"LoneCr", "a\rb"sv, {"a", "b"}},
    {"OnlyCrLf", "\r\n"sv, {""}},
    {"Nothing", ""sv, {}},
    {"NulEndsTheText", "a\0b\r\nc"sv, {"a"}},
    {"NulFirst", "\0a\r\nb"sv, {}},
    {"NulAfterBreak", "a\r\n\0b"sv, {"a"}},
    {"LoneLfAtEnd", "a\n"sv, {"a"}},
    {"LoneCrAtEnd", "a\r"sv, {"a"}},
    {"OnlyLfCr", "\n\r"sv, {"", ""}},
    // 表 (0x95 0x5C) and ソ (0x83 0x5C): the line split is byte-wise, and no
    // break byte can be a second byte.
    {"ShiftJisKeptWhole",
     "\x95\x5C,\x83\x5C\r\n\x81\x40\x83\x41"sv,
     {"\x95\x5C,\x83\x5C", "\x81\x40\x83\x41"}},
    {"BlanksKept", " a\t\r\n \r\n"sv, {" a\t", " "}},
};

class LineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplit, SplitLinesGivesTheLines) {
    const SplitCase& c = GetParam();
    TLineList list;
    // This line must be gone afterwards, even where the row expects no lines at all: a split
    // replaces the content.
    list.AppendLine("stale");
    list.SplitLines(c.bytes);
    EXPECT_LINES(c.lines, LinesOf(list));
}

TEST_P(LineSplit, LoadLinesFromAFileGivesTheSameLines) {
    const SplitCase& c = GetParam();
    test::ScratchDir dir;
    const std::string path = dir / "in.txt";
    test::WriteFile(path, c.bytes);
    TLineList list;
    list.AppendLine("stale");
    list.LoadLines(path);
    EXPECT_LINES(c.lines, LinesOf(list));
}

// The piecewise reader, in pieces small enough that breaks fall across them.
TEST_P(LineSplit, LineReaderGivesTheSameLines) {
    const SplitCase& c = GetParam();
    test::ScratchDir dir;
    const std::string path = dir / "in.txt";
    test::WriteFile(path, c.bytes);
    // Piece size 1 puts the CR and the LF of each pair in different pieces; 1 << 20 takes each
    // row's bytes in a single piece.
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
        SCOPED_TRACE("piece size " + std::to_string(piece));
        LineReader reader(path, piece);
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.Next(line)) lines.emplace_back(line);
        EXPECT_LINES(c.lines, lines);
    }
}

// The split of a text is byte-wise: a byte-order mark stays at the front of
// the first line. (A file that starts with one is read as UTF-8 and loses it:
// text_input_test.cpp.)
TEST(LineSplitOfText, ByteOrderMarkStays) {
    TLineList list;
    list.SplitLines("\xEF\xBB\xBFz\r\nb"sv);
    EXPECT_LINES((std::vector<std::string>{"\xEF\xBB\xBFz", "b"}), LinesOf(list));
}

// Holds because no expected line contains a break or a NUL. The two empty lines of OnlyLfCr join
// to "\r\n\r\n", which splits into two empty lines again.
TEST_P(LineSplit, SplittingTheJoinGivesTheLinesBack) {
    const TLineList list = ListOf(GetParam().lines);
    TLineList again;
    again.SplitLines(list.JoinLines());
    EXPECT_LINES(GetParam().lines, LinesOf(again));
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits,
// without blanks.
INSTANTIATE_TEST_SUITE_P(Table, LineSplit, ::testing::ValuesIn(kSplitCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct JoinCase {
    const char* name;
    std::vector<std::string> lines;
    std::string_view bytes;
};

// An empty list and a list of one empty line must give different bytes, or the split could not
// tell them apart.
const JoinCase kJoinCases[] = {
    {"EmptyList", {}, ""sv},
    {"OneEmptyLine", {""}, "\r\n"sv},
    {"LineAndEmptyLine", {"a", ""}, "a\r\n\r\n"sv},
    {"TwoLines", {"a", "b"}, "a\r\nb\r\n"sv},
    {"ShiftJis", {"\x83u\x83\x8D\x83u", "\x95\x5C"}, "\x83u\x83\x8D\x83u\r\n\x95\x5C\r\n"sv},
};

TEST(LineJoin, EveryLineEndsInCrLf) {
    for (const JoinCase& c : kJoinCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.bytes, ListOf(c.lines).JoinLines());
    }
}

struct AppendCase {
    const char* name;
    std::vector<std::string> a;
    std::vector<std::string> b;
};

const AppendCase kAppendCases[] = {
    {"Plain", {"x", "y"}, {"z"}},     {"EmptyLastLineOfA", {"x", ""}, {"y"}},
    {"OnlyEmptyLineInA", {""}, {""}}, {"EmptyA", {}, {"y", ""}},
    {"EmptyB", {"x", ""}, {}},        {"BothEmpty", {}, {}},
};

// The jobs append one list to another by joining both and splitting the text.
TEST(LineJoin, SplittingTwoJoinsGivesBothListsInOrder) {
    for (const AppendCase& c : kAppendCases) {
        SCOPED_TRACE(c.name);
        TLineList joined;
        // Relies on the join ending its last line in CR LF too: {"x", ""} and {"y"} give
        // "x\r\n\r\ny\r\n", so "y" starts a line of its own and the empty line survives.
        joined.SplitLines(ListOf(c.a).JoinLines() + ListOf(c.b).JoinLines());
        std::vector<std::string> expected = c.a;
        expected.insert(expected.end(), c.b.begin(), c.b.end());
        EXPECT_LINES(expected, LinesOf(joined));
    }
}

TEST(LineList, AppendLineGivesTheIndexOfTheNewLine) {
    TLineList list;
    EXPECT_EQ(0, list.AppendLine("a"));
    EXPECT_EQ(1, list.AppendLine(""));
    // A repeated text gets a new index, not that of the equal line at 0.
    EXPECT_EQ(2, list.AppendLine("a"));
    EXPECT_EQ(3, list.LineCount());
    EXPECT_LINES((std::vector<std::string>{"a", "", "a"}), LinesOf(list));
}

}  // namespace
}  // namespace mobconv
