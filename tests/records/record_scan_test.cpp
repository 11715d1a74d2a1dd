// How a record text splits into fields and the fields join back into a text.
#include "records/text/record_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "records/leading_fields.h"
#include "records/line_list.h"
#include "tests/support/bytes.h"
#include "tests/support/line_lists.h"

namespace mobconv {
namespace {

using test::LinesOf;
using test::ListOf;

struct RecordCase {
    const char* name;
    std::string_view text;
    std::vector<std::string> fields;
    std::string_view joined;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

const RecordCase kRecordCases[] = {
    {"Plain", "1002,BLOB,Blob,3", {"1002", "BLOB", "Blob", "3"}, "1002,BLOB,Blob,3"},
    {"BlankSplitsAField", "1,Big Blob,3", {"1", "Big", "Blob", "3"}, "1,Big,Blob,3"},
    {"QuotedBlank", "1,\"Big Blob\",3", {"1", "Big Blob", "3"}, "1,\"Big Blob\",3"},
    {"BlanksAroundAField", "1, Blob ,3", {"1", "Blob", "3"}, "1,Blob,3"},
    {"LeadingBlanks", "  a,b", {"a", "b"}, "a,b"},
    {"TabSplits", "a\tb", {"a", "b"}, "a,b"},
    {"TwoCommas", "a,,b", {"a", "", "b"}, "a,,b"},
    {"LeadingComma", ",a", {"", "a"}, ",a"},
    {"TrailingComma", "a,", {"a", ""}, "a,"},
    {"TrailingCommaAndBlank", "a, ", {"a"}, "a"},
    {"OnlyAComma", ",", {"", ""}, ","},
    {"EmptyText", "", {}, ""},
    {"OnlyBlanks", "   ", {}, ""},
    {"QuotedComma", "\"a,b\",c", {"a,b", "c"}, "\"a,b\",c"},
    {"BlankAfterClosingQuote", "\"a\" ,b", {"a", "b"}, "a,b"},
    {"DoubledQuote", "\"a\"\"b\"", {"a\"b"}, "\"a\"\"b\""},
    {"LoneEmptyQuotedField", "\"\"", {""}, "\"\""},
    {"EmptyQuotedFieldBetween", "1,\"\",2", {"1", "", "2"}, "1,,2"},
    {"TextAfterClosingQuote", "\"a\"b,c", {"a", "b", "c"}, "a,b,c"},
    {"UnclosedQuote", "\"ab", {"ab"}, "ab"},
    {"QuoteInsidePlainField", "a\"b,c", {"a\"b", "c"}, "\"a\"\"b\",c"},
    // Beyond the classic cases: every byte 0x01-0x20 is a blank, DEL is not.
    {"ControlByteSplits",
     "a\x01"
     "b\x1F"
     "c",
     {"a", "b", "c"},
     "a,b,c"},
    {"DelIsOrdinary",
     "a\x7F"
     "b",
     {"a\x7F"
      "b"},
     "a\x7F"
     "b"},
    {"UnclosedQuoteKeepsPairs", "\"a\"\"b,c", {"a\"b,c"}, "\"a\"\"b,c\""},
    {"QuotedFieldKeepsBlanks", "\" a\t\",b", {" a\t", "b"}, "\" a\t\",b"},
    // Shift-JIS: the full-width space (0x81 0x40) is no blank; 表 (0x95 0x5C),
    // ポ (0x83 0x7C) and ア (0x83 0x41) are stepped over whole.
    {"FullWidthSpaceIsNoBlank",
     "1,\x83u\x81\x40\x83u,3",
     {"1", "\x83u\x81\x40\x83u", "3"},
     "1,\x83u\x81\x40\x83u,3"},
    {"SecondBytes5CAnd7C",
     "\x95\x5C,\x83\x7C\x83\x41",
     {"\x95\x5C", "\x83\x7C\x83\x41"},
     "\x95\x5C,\x83\x7C\x83\x41"},
    {"QuotedShiftJis",
     "\"\x83u \x83u\",\x81\x40",
     {"\x83u \x83u", "\x81\x40"},
     "\"\x83u \x83u\",\x81\x40"},
    {"LeadByteLast", "a,\x83", {"a", "\x83"}, "a,\x83"},
    // A lead byte takes the byte after it, even a comma, a blank or a quote.
    {"LeadByteTakesTheComma", "1,\x81,a,2", {"1", "\x81,a", "2"}, "1,\x81,a,2"},
    {"LeadByteTakesTheBlank", "\x81 a,b", {"\x81 a", "b"}, "\x81 a,b"},
    {"LeadByteTakesTheQuote", "\x81\"a,b", {"\x81\"a", "b"}, "\x81\"a,b"},
};

class RecordSplit : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordSplit, SplitRecordGivesTheFields) {
    const RecordCase& c = GetParam();
    TLineList record;
    record.AppendLine("stale");
    record.SplitRecord(c.text);
    EXPECT_LINES(c.fields, LinesOf(record));
}

TEST_P(RecordSplit, JoinRecordOfTheFields) {
    const RecordCase& c = GetParam();
    EXPECT_BYTES(c.joined, ListOf(c.fields).JoinRecord());
}

// Splitting the join must give the same fields: the jobs rewrite records this way.
TEST_P(RecordSplit, SplittingTheJoinGivesTheFieldsBack) {
    const RecordCase& c = GetParam();
    TLineList again;
    again.SplitRecord(ListOf(c.fields).JoinRecord());
    EXPECT_LINES(c.fields, LinesOf(again));
}

// The reader of a record's first fields, asked for each number of them.
TEST_P(RecordSplit, LeadingFieldsGiveTheFirstFields) {
    const RecordCase& c = GetParam();
    LeadingFields leading;
    leading.Read("stale,stale,stale,stale,stale,stale", 6);
    for (std::size_t wanted = 0; wanted <= c.fields.size() + 1; ++wanted) {
        SCOPED_TRACE("fields wanted: " + std::to_string(wanted));
        leading.Read(c.text, wanted);
        const std::vector<std::string> expected(
            c.fields.begin(),
            c.fields.begin() + static_cast<std::ptrdiff_t>(std::min(wanted, c.fields.size())));
        std::vector<std::string> got;
        for (std::size_t f = 0; f < leading.Count(); ++f) {
            got.emplace_back(leading.Field(static_cast<std::int32_t>(f)));
        }
        EXPECT_LINES(expected, got);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RecordSplit, ::testing::ValuesIn(kRecordCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct JoinCase {
    const char* name;
    std::vector<std::string> fields;
    std::string_view joined;
};

// Fields that no split gives, as a job may set them.
const JoinCase kJoinOnlyCases[] = {
    {"FieldWithTab", {"a\tb"}, "\"a\tb\""},
    {"FieldWithControlByte",
     {"a\x01"
      "b",
      "c"},
     "\"a\x01"
     "b\",c"},
    {"OnlyQuote", {"\""}, "\"\"\"\""},
    {"TwoEmptyFields", {"", ""}, ","},
    {"EmptyFieldThenText", {"", "a"}, ",a"},
    {"FullWidthSpaceOnly", {"\x81\x40"}, "\x81\x40"},
    {"ShiftJisWithComma", {"\x83u,\x83u"}, "\"\x83u,\x83u\""},
};

TEST(RecordJoin, FieldsThatNoSplitGives) {
    for (const JoinCase& c : kJoinOnlyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.joined, ListOf(c.fields).JoinRecord());
    }
}

// A plain line holds no quote and no blank; the test goes eight bytes at a
// time, so the odd byte sits at each place of a word and in the last bytes.
struct PlainCase {
    const char* name;
    std::string_view line;
    bool plain;
};

const PlainCase kPlainCases[] = {
    {"Empty", "", true},
    {"CommasOnly", "1,22,333,4444,55555", true},
    {"BlankInFirstWord", "1, 22,333,4444", false},
    {"QuoteInSecondWord", "1,22,333\"4444", false},
    {"TabInTheLastBytes", "1,22,333,44\t4", false},
    {"ControlByteLast", "1,22,333,4444\x01", false},
    {"SpaceAtByteEight", "12345678 9", false},
    {"ByteAboveBlankIsPlain", "!!!!!!!!!!!", true},
    {"HighBytesArePlain", "\x81\x40\x83\x41\xFF\x80\xE0\xFC\x9F", true},
    {"QuoteAfterALeadByteStillCounts", "\x81\x22", false},
};

TEST(RecordScan, IsPlainRecord) {
    for (const PlainCase& c : kPlainCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plain, text::IsPlainRecord(c.line));
    }
}

struct QuoteRemovalCase {
    const char* name;
    std::string_view text;
    std::string_view without;
};

const QuoteRemovalCase kQuoteRemovalCases[] = {
    {"None", "a,b", "a,b"},        {"Empty", "", ""},        {"OnlyQuotes", "\"\"\"", ""},
    {"First", "\"a,b", "a,b"},     {"Last", "a,b\"", "a,b"}, {"Pairs", "\"a\"\"b\",c", "ab,c"},
    {"Between", "x\"y\"z", "xyz"},
};

TEST(RecordScan, RemoveQuotes) {
    for (const QuoteRemovalCase& c : kQuoteRemovalCases) {
        SCOPED_TRACE(c.name);
        std::string text(c.text);
        char* const end = text::RemoveQuotes(text.data(), text.data() + text.size());
        EXPECT_BYTES(c.without,
                     std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
    }
}

}  // namespace
}  // namespace mobconv
