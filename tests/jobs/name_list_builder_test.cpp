/*
 * Checks which NAME=value lines the name list builder makes of comma records, and that a failed
 * run writes nothing. Good sources go through the builder twice, so anything carried over from the
 * first run would show in the second. Sources with a short record must raise the list error and
 * leave the folder as it was. The check list is made from the same kind of records but lands under
 * another name, beside an untouched mob_jp.txt.
 */
#include "jobs/name_list_builder.h"

#include <gtest/gtest.h>

#include "job_test_support.h"

namespace mobconv::test {
namespace {

struct SourceCase {
    std::string_view name;
    std::string_view source;
    // An entry keeps its place when a later record rewrites it: ALPHA, BETA, then alpha=Other
    // gives alpha=Other before BETA. Removal gives the place up, so setting the name again puts it
    // last.
    std::string_view nameList;  // the exact bytes of mob_jp.txt
};

// Rows print as their names in test listings.
void PrintTo(const SourceCase& row, std::ostream* os) { *os << row.name; }

// Source lines and the entries they give, one record after the other.
constexpr SourceCase kSourceCases[] = {
    {"one_record", "7,ALPHA,Name", "ALPHA=Name\r\n"},
    {"fields_after_2_ignored", "7,ALPHA,Name,8,9", "ALPHA=Name\r\n"},
    {"later_record_rewrites_in_place", "7,ALPHA,Name\r\n9,BETA,B\r\n8,alpha,Other\r\n",
     "alpha=Other\r\nBETA=B\r\n"},
    {"empty_field_2_removes", "7,ALPHA,Name\r\n8,ALPHA,\r\n", ""},
    {"empty_field_2_alone", "7,ALPHA,", ""},
    {"removed_name_set_again_goes_last", "1,A,x\r\n2,B,y\r\n3,a,\r\n4,A,z\r\n", "B=y\r\nA=z\r\n"},
    {"quoted_two_words", "7,ALPHA,\"Two Words\"", "ALPHA=Two Words\r\n"},
    {"unquoted_two_words", "7,ALPHA,Two Words", "ALPHA=Two\r\n"},
    {"slashes_are_a_record", "//a b c", "b=c\r\n"},
    {"name_with_equals_never_matches", "7,A=B,One\r\n8,A=B,Two", "A=B=One\r\nA=B=Two\r\n"},
    {"empty_lines_skipped", "\r\n7,ALPHA,Name\n\n\r8,BETA,B\r\n\r\n", "ALPHA=Name\r\nBETA=B\r\n"},
    {"cp932_value_kept", "1,ALPHA,\x96\xBC\x91\x4F\r\n2,SPARE,\x97\x5C\x94\xF5\r\n",
     "ALPHA=\x96\xBC\x91\x4F\r\nSPARE=\x97\x5C\x94\xF5\r\n"},
    {"empty_source", "", ""},
    {"only_empty_lines", "\r\n\r\n\n\r", ""},
};

class NameListSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(NameListSource, WritesExactEntries) {
    const SourceCase& c = GetParam();
    ScratchDir dir;
    dir.Write("source.txt", c.source);
    // A second run on the same source gives the same file.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_PRED_FORMAT2(SameBytes, MakeNameList(dir / "source.txt", dir.Folder()),
                            kNameListDone);
        EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mob_jp.txt").value_or("<none>"), c.nameList);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, NameListSource, ::testing::ValuesIn(kSourceCases), RowName{});

struct ShortRecordCase {
    std::string_view name;
    std::string_view source;
};

// Field 2 is read before field 1, so every short record names index 2.
constexpr ShortRecordCase kShortRecords[] = {
    {"blanks_only", " \t "},
    {"two_fields", "7,ALPHA"},
    {"one_field", "7"},
    {"after_good_records", "7,ALPHA,Name\r\n8,BETA,B\r\n9,GAMMA\r\n10,DELTA,D\r\n"},
    {"comment_like_line", "// comment"},
};

TEST(NameList, ShortRecordFailsOnIndex2AndWritesNothing) {
    for (const ShortRecordCase& c : kShortRecords) {
        SCOPED_TRACE(c.name);
        for (const bool earlierFile : {false, true}) {
            SCOPED_TRACE(earlierFile ? "earlier mob_jp.txt" : "no earlier mob_jp.txt");
            ScratchDir dir;
            dir.Write("source.txt", c.source);
            if (earlierFile) dir.Write("mob_jp.txt", "OLD=\x96\xBC\x91\x4F\r\n");
            // The snapshot holds the source and the earlier list, if there is one, so equality
            // also rules out a new file, such as a half-written list.
            const auto before = dir.Snapshot();
            EXPECT_TRUE(ThrowsWith<EStringListError>(
                [&] { MakeNameList(dir / "source.txt", dir.Folder()); }, ListIndexText(2)));
            EXPECT_EQ(dir.Snapshot(), before);
        }
    }
}

TEST(NameList, CheckListGoesToItsOwnFile) {
    ScratchDir dir;
    // Record 1002 has an empty field 2 and removes BLOB, because names match in any letter case;
    // only HOPPER is left to write.
    dir.Write("stat.txt", "1001,BLOB,Blob,1\r\n1002,blob,\r\n1003,HOPPER,Hopper,3\r\n");
    dir.Write("mob_jp.txt", "KEEP=me\r\n");
    MakeCheckList(dir / "stat.txt", dir.Folder());
    EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mob_jp_chk.txt").value_or("<none>"),
                        "HOPPER=Hopper\r\n");
    EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mob_jp.txt").value_or("<none>"), "KEEP=me\r\n");
}

}  // namespace
}  // namespace mobconv::test
