/*
 * Tests the text replacement alone and then the whole conversion, which takes a stat database and
 * the folder holding mob_jp.txt and writes mob_jp_stat_db.txt and Error.txt there. The first
 * conversion test compares both outputs with literal bytes and shows that ErrorTxt builds the same
 * text, so the row tests can use ErrorTxt for what they expect. The last test covers records with
 * too few fields, where the conversion must throw and leave the folder as it was.
 */
#include "jobs/stat_converter.h"

#include <gtest/gtest.h>

#include "job_test_support.h"
#include "records/line_list.h"

namespace mobconv::test {
namespace {

struct ReplaceCase {
    std::string_view name;
    std::string_view source;
    std::string_view pattern;
    std::string_view replacement;
    std::string_view result;
};

// The search goes on after the text it replaced: in "aaa" the match at 0 moves it to 2, where one
// "a" is left, giving "ba". In "ab" the "aa" put in is not searched again, which would never end.
constexpr ReplaceCase kReplaceCases[] = {
    {"left_to_right_no_overlap", "aaa", "aa", "b", "ba"},
    {"two_occurrences", "aaaa", "aa", "b", "bb"},
    {"replacement_never_searched", "ab", "a", "aa", "aab"},
    {"empty_pattern_occurs_nowhere", "abc", "", "x", "abc"},
    {"empty_source", "", "a", "x", ""},
    {"empty_replacement_removes", "a,b,c", ",", "", "abc"},
    {"letter_case_counts", "Name NAME name", "Name", "N", "N NAME name"},
    {"pattern_at_both_ends", "xax", "x", "yy", "yyayy"},
    {"no_occurrence", "abc", "d", "x", "abc"},
    // The search knows no double-byte characters: "A" matches the second byte of ア.
    {"matches_second_byte", "\x83\x41", "A", "x", "\x83x"},
};

TEST(ReplaceAll, Table) {
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(c.name);
        EXPECT_PRED_FORMAT2(SameBytes, ReplaceAll(c.source, c.pattern, c.replacement), c.result);
    }
}

// One record for every branch: a name found, none found, an entry with an
// empty value, and a name whose only entry an earlier record used up.
constexpr std::string_view kExampleNames =
    "ALPHA=\x96\xBC\x91\x4F\r\n"  // ALPHA=名前
    "TWIN=\x91\x6F\x8E\x71\r\n"   // TWIN=双子
    "EMPTY=\r\n"
    "SPARE=\x97\x5C\x94\xF5\r\n";  // SPARE=予備
// Record 4 finds TWIN although it writes "twin", and uses the entry up, so record 5 with the same
// name finds nothing. OTHER has no entry at all, and EMPTY has one without a value.
constexpr std::string_view kExampleStatDb =
    "1,ALPHA,Name,Name,5\r\n"
    "2,OTHER,Thing,3\r\n"
    "3,EMPTY,Blank,4\r\n"
    "4,twin,Pair,6\r\n"
    "5,TWIN,Pair,7\r\n";
// Record 1 holds Name twice, and both are replaced. A record without a translation keeps its own
// text, now in quotes.
constexpr std::string_view kExampleConverted =
    "1,ALPHA,\"\x96\xBC\x91\x4F\",\"\x96\xBC\x91\x4F\",5\r\n"
    "2,OTHER,\"Thing\",3\r\n"
    "3,EMPTY,\"Blank\",4\r\n"
    "4,twin,\"\x91\x6F\x8E\x71\",6\r\n"
    "5,TWIN,\"Pair\",7\r\n";
// An entry stops after field 2, so the 3 behind "Thing" is gone. EMPTY= is not among the lines
// left: its record used it up and is still listed as an error, because the value was empty.
constexpr std::string_view kExampleErrors =
    "//////////////////////////////////////////////////////\r\n"
    "//\x81\x40mob_stat_db.txt \x82\xC9\x82\xC2\x82\xA2\x82\xC4\r\n"
    "//////////////////////////////////////////////////////\r\n"
    "2,OTHER,\"Thing\"\r\n"
    "3,EMPTY,\"Blank\"\r\n"
    "5,TWIN,\"Pair\"\r\n"
    "\r\n"
    "//////////////////////////////////////////////////////\r\n"
    "//\x81\x40mob_jp.txt \x82\xC9\x82\xC2\x82\xA2\x82\xC4\r\n"
    "//////////////////////////////////////////////////////\r\n"
    "SPARE=\x97\x5C\x94\xF5\r\n";

TEST(ConvertStatDb, EveryBranchBothFiles) {
    ScratchDir dir;
    dir.Write("mob_jp.txt", kExampleNames);
    dir.Write("stat.txt", kExampleStatDb);
    EXPECT_PRED_FORMAT2(SameBytes, ConvertStatDb(dir / "stat.txt", dir.Folder()), kConvertDone);
    EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mob_jp_stat_db.txt").value_or("<none>"),
                        kExampleConverted);
    const std::string errors = dir.Read("Error.txt").value_or("<none>");
    EXPECT_PRED_FORMAT2(SameBytes, errors, kExampleErrors);
    EXPECT_PRED_FORMAT2(
        SameBytes,
        ErrorTxt(Lines({"2,OTHER,\"Thing\"", "3,EMPTY,\"Blank\"", "5,TWIN,\"Pair\""}),
                 Lines({"SPARE=\x97\x5C\x94\xF5"})),
        kExampleErrors);

    // The layout line by line: 11 lines, 54 slashes, head lines of 28 and 23 bytes.
    TLineList lines;
    lines.SplitLines(errors);
    // Three head lines, three entries, an empty line, three head lines and the one line left make
    // 11, with indexes from 0 to 10.
    ASSERT_EQ(lines.LineCount(), 11);
    for (const std::int32_t slashLine : {0, 2, 7, 9}) {
        EXPECT_EQ(lines.LineAt(slashLine), kSlashes) << "line " << slashLine + 1;
    }
    EXPECT_EQ(kSlashes.size(), 54u);
    // 2 slashes, a 2-byte space, 15 bytes of file name, a blank and 4 double-byte characters make
    // 28; mob_jp.txt is 5 bytes shorter, hence 23 below.
    EXPECT_EQ(lines.LineAt(1).size(), 28u);
    EXPECT_PRED_FORMAT2(SameBytes, lines.LineAt(1), kStatDbHead);
    EXPECT_EQ(lines.LineAt(8).size(), 23u);
    EXPECT_PRED_FORMAT2(SameBytes, lines.LineAt(8), kNameListHead);
    EXPECT_EQ(lines.LineAt(6), "");
    // mob_jp.txt itself is only read.
    EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mob_jp.txt").value_or("<none>"), kExampleNames);
}

struct ConvertCase {
    std::string_view name;
    std::string_view nameList;
    std::string_view statDb;
    std::string_view converted;  // mob_jp_stat_db.txt
    std::string_view entries;    // the error entries of Error.txt, CR LF after each
    std::string_view left;       // the lines left of mob_jp.txt, CR LF after each
};

// Rows print as their names in test listings.
void PrintTo(const ConvertCase& row, std::ostream* os) { *os << row.name; }

constexpr std::string_view kAlpha = "ALPHA=\x96\xBC\x91\x4F\r\n";  // ALPHA=名前

// Fields count from 0: field 1 is looked up, and field 2 is the pattern replaced throughout the
// joined record, inside longer fields and in field 1 too. For "12,Bat,Bat,Batman" nothing is
// found, so the converted line has each Bat in quotes, but the error entry quotes field 2 only. An
// empty field 2 matches nowhere, so the record stays "11,ALPHA,,5", though without an entry it is
// still reported. An unquoted blank inside a field splits it, so Two Words becomes two fields.
constexpr ConvertCase kConvertCases[] = {
    {"pattern_inside_longer_field", kAlpha, "6,ALPHA,Bat,Batman\r\n",
     "6,ALPHA,\"\x96\xBC\x91\x4F\",\"\x96\xBC\x91\x4F\"man\r\n", "", ""},
    {"field_1_replaced_too", "Name=\x96\xBC\x91\x4F\r\n", "7,Name,Name\r\n",
     "7,\"\x96\xBC\x91\x4F\",\"\x96\xBC\x91\x4F\"\r\n", "", ""},
    {"replacement_counts_case", kAlpha, "8,ALPHA,Name,NAME\r\n",
     "8,ALPHA,\"\x96\xBC\x91\x4F\",NAME\r\n", "", ""},
    {"lookup_ignores_case", kAlpha, "8,alpha,Name\r\n", "8,alpha,\"\x96\xBC\x91\x4F\"\r\n", "", ""},
    {"quoted_two_words", kAlpha, "9,ALPHA,\"Two Words\",1\r\n",
     "9,ALPHA,\"\x96\xBC\x91\x4F\",1\r\n", "", ""},
    {"unquoted_two_words", kAlpha, "9,ALPHA,Two Words,1\r\n",
     "9,ALPHA,\"\x96\xBC\x91\x4F\",Words,1\r\n", "", ""},
    {"blanks_around_fields", kAlpha, "10 , ALPHA , Name\r\n", "10,ALPHA,\"\x96\xBC\x91\x4F\"\r\n",
     "", ""},
    {"quotes_of_other_fields_gone", kAlpha, "13,ALPHA,Name,\"a,b\",\"say \"\"hi\"\"\"\r\n",
     "13,ALPHA,\"\x96\xBC\x91\x4F\",a,b,say hi\r\n", "", ""},
    {"empty_field_2_with_entry", kAlpha, "11,ALPHA,,5\r\n", "11,ALPHA,,5\r\n", "", ""},
    {"empty_field_2_without_entry", "OTHER=x\r\n", "11,ALPHA,,5\r\n", "11,ALPHA,,5\r\n",
     "11,ALPHA,\"\"\r\n", "OTHER=x\r\n"},
    {"slashes_are_a_record", kAlpha, "//ID,ALPHA,Name\r\n", "//ID,ALPHA,\"\x96\xBC\x91\x4F\"\r\n",
     "", ""},
    {"unfound_name_quoted_everywhere", "X=y\r\n", "12,Bat,Bat,Batman\r\n",
     "12,\"Bat\",\"Bat\",\"Bat\"man\r\n", "12,Bat,\"Bat\"\r\n", "X=y\r\n"},
    {"each_record_uses_up_one_entry", "ALPHA=one\r\nalpha=two\r\n",
     "1,ALPHA,x\r\n2,ALPHA,x\r\n3,Alpha,x\r\n",
     "1,ALPHA,\"one\"\r\n2,ALPHA,\"two\"\r\n3,Alpha,\"x\"\r\n", "3,Alpha,\"x\"\r\n", ""},
    {"lines_left_whatever_their_form", "\r\nALPHA=\x96\xBC\x91\x4F\r\nno equals\r\n=x\r\n",
     "1,ALPHA,Name\r\n", "1,ALPHA,\"\x96\xBC\x91\x4F\"\r\n", "", "\r\nno equals\r\n=x\r\n"},
    {"search_splits_double_byte", "X=\x96\xBC\x91\x4F\r\n", "14,X,A,\x83\x41\r\n",
     "14,X,\"\x96\xBC\x91\x4F\",\x83\"\x96\xBC\x91\x4F\"\r\n", "", ""},
    {"lone_lf_and_cr_breaks", kAlpha, "1,ALPHA,Name\n2,B,Bee\r3,C,Sea",
     "1,ALPHA,\"\x96\xBC\x91\x4F\"\r\n2,B,\"Bee\"\r\n3,C,\"Sea\"\r\n",
     "2,B,\"Bee\"\r\n3,C,\"Sea\"\r\n", ""},
    {"empty_stat_db", "ALPHA=\x96\xBC\x91\x4F\r\nEMPTY=\r\n", "", "", "",
     "ALPHA=\x96\xBC\x91\x4F\r\nEMPTY=\r\n"},
    {"every_record_found", "ALPHA=\x96\xBC\x91\x4F\r\nTWIN=\x91\x6F\x8E\x71\r\n",
     "1,ALPHA,a\r\n2,twin,T\r\n", "1,ALPHA,\"\x96\xBC\x91\x4F\"\r\n2,twin,\"\x91\x6F\x8E\x71\"\r\n",
     "", ""},
};

class ConvertRows : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertRows, WritesBothFiles) {
    const ConvertCase& c = GetParam();
    ScratchDir dir;
    // The name list is not passed as a path: the conversion looks for mob_jp.txt in the folder it
    // is given.
    dir.Write("mob_jp.txt", c.nameList);
    dir.Write("stat.txt", c.statDb);
    EXPECT_PRED_FORMAT2(SameBytes, ConvertStatDb(dir / "stat.txt", dir.Folder()), kConvertDone);
    EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mob_jp_stat_db.txt").value_or("<none>"), c.converted);
    EXPECT_PRED_FORMAT2(SameBytes, dir.Read("Error.txt").value_or("<none>"),
                        ErrorTxt(c.entries, c.left));
}

INSTANTIATE_TEST_SUITE_P(Rows, ConvertRows, ::testing::ValuesIn(kConvertCases), RowName{});

struct ShortRecordCase {
    std::string_view name;
    std::string_view statDb;
    // The field asked for when the record ran out. Field 1 is read first, so an empty line gives 1
    // like a line with one field; two fields give 2.
    std::int32_t index;
};

// Good records before or after do not help: one short record ends the whole run.
constexpr ShortRecordCase kShortRecords[] = {
    {"empty_first_line", "\r\n1,ALPHA,Name\r\n", 1},
    {"empty_line_between", "1,ALPHA,Name\r\n\r\n2,ALPHA,Name\r\n", 1},
    {"empty_last_line", "1,ALPHA,Name\r\n\r\n", 1},
    {"blanks_only", "1,ALPHA,Name\r\n \t \r\n", 1},
    {"one_field", "1\r\n", 1},
    {"two_fields_with_entry", "1,ALPHA\r\n", 2},
    {"two_fields_without_entry", "1,OTHER\r\n", 2},
    {"two_fields_after_good_records", "1,ALPHA,Name\r\n2,OTHER,Thing\r\n3,TWIN\r\n", 2},
};

TEST(ConvertStatDb, ShortRecordFailsAndWritesNothing) {
    for (const ShortRecordCase& c : kShortRecords) {
        SCOPED_TRACE(c.name);
        // Without earlier outputs the snapshot shows that none were created, with them that the
        // old ones were neither emptied nor changed.
        for (const bool earlierRun : {false, true}) {
            SCOPED_TRACE(earlierRun ? "earlier outputs" : "no earlier outputs");
            ScratchDir dir;
            dir.Write("mob_jp.txt", kExampleNames);
            dir.Write("stat.txt", c.statDb);
            if (earlierRun) {
                dir.Write("mob_jp_stat_db.txt", kExampleConverted);
                dir.Write("Error.txt", kExampleErrors);
            }
            const auto before = dir.Snapshot();
            EXPECT_TRUE(ThrowsWith<EStringListError>(
                [&] { ConvertStatDb(dir / "stat.txt", dir.Folder()); }, ListIndexText(c.index)));
            EXPECT_EQ(dir.Snapshot(), before);
        }
    }
}

}  // namespace
}  // namespace mobconv::test
