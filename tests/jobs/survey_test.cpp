#include "jobs/survey.h"

#include <gtest/gtest.h>

#include "job_test_support.h"

namespace mobconv::test {
namespace {

struct SurveyCase {
    std::string_view name;
    // The last column is included: 0 surveys one column and 5 surveys six, so a record that is not
    // blank then needs six fields. A negative number surveys none, and even undefined names pass
    // unnoticed.
    int lastColumn;
    ReportMode mode;
    // A name counts as defined only if its first line here has a value. "TWICE=" followed by
    // "TWICE=set" therefore leaves TWICE undefined.
    std::string_view checkList;
    std::string_view database;  // written as mob_morph_db.txt
    // A repeated finding is dropped even in another letter case: abc, ABC and Abc give only abc.
    // Branch_of_Dead_tree in exactly that spelling is passed over without being listed, so the
    // next spelling, branch_of_dead_tree, is the one that appears. Double-byte names are compared
    // by their bytes, so 0x83 0x41 and 0x83 0x61 stay two findings.
    std::string_view findings;  // CR LF after each; none means no block
};

// Rows print as their names in test listings.
void PrintTo(const SurveyCase& row, std::ostream* os) { *os << row.name; }

// Short lists the undefined name itself; full lists the record it stands in, joined again from its
// fields. Two undefined names in one record give two lines in short mode but one in full mode.
constexpr ReportMode kShort = ReportMode::Short;
constexpr ReportMode kFull = ReportMode::Full;

// kCheckList defines ALPHA and BETA.
constexpr SurveyCase kSurveyCases[] = {
    // The outer loop is over columns: "late" (column 3, line 1) comes after
    // "early" (column 0, line 5).
    {"columns_outer_lines_inner", 5, kShort, kCheckList,
     "//header\r\n"
     "ALPHA,ALPHA,ALPHA,late,ALPHA,ALPHA\r\n"
     "ALPHA,ALPHA,ALPHA,ALPHA,ALPHA,ALPHA\r\n"
     "ALPHA,ALPHA,ALPHA,ALPHA,ALPHA,ALPHA\r\n"
     "ALPHA,ALPHA,ALPHA,ALPHA,ALPHA,ALPHA\r\n"
     "early,ALPHA,ALPHA,ALPHA,ALPHA,ALPHA\r\n",
     "early\r\nlate\r\n"},
    {"listed_once_at_its_column_0_place", 5, kShort, kCheckList,
     "//header\r\n"
     "ALPHA,BETA,ALPHA,dup,ALPHA,BETA\r\n"
     "other,BETA,ALPHA,BETA,ALPHA,BETA\r\n"
     "dup,BETA,ALPHA,BETA,ALPHA,BETA\r\n",
     "other\r\ndup\r\n"},
    {"letter_case_twins_give_one", 0, kShort, kCheckList,
     "//header\r\nabc\r\nALPHA\r\nABC\r\nAbc\r\n", "abc\r\n"},
    {"dead_tree_and_its_other_case_twin", 0, kShort, kCheckList,
     "//header\r\nBranch_of_Dead_tree\r\nbranch_of_dead_tree\r\nBRANCH_OF_DEAD_TREE\r\n",
     "branch_of_dead_tree\r\n"},
    {"first_line_never_surveyed", 5, kShort, kCheckList,
     "h0,h1,h2,h3,h4,h5\r\nALPHA,BETA,ALPHA,BETA,ALPHA,tail\r\n", "tail\r\n"},
    {"only_a_first_line", 5, kShort, kCheckList, "undefined\r\n", ""},
    {"no_column_surveyed", -2, kShort, kCheckList, "//header\r\nnew\r\n\"a b\",x\r\n", ""},
    {"empty_file", 5, kShort, kCheckList, "", ""},
    {"empty_and_blank_lines_skipped", 5, kShort, kCheckList,
     "//header\r\n\r\n   \r\n\t\r\nALPHA,BETA,ALPHA,BETA,ALPHA,gap\r\n\r\n \r\n", "gap\r\n"},
    {"empty_fields_skipped", 1, kShort, kCheckList, "//header\r\n,ALPHA\r\nALPHA,\r\n,\r\n", ""},
    {"defined_in_other_case", 0, kShort, kCheckList, "//header\r\nalpha\r\nBeTa\r\n", ""},
    {"empty_value_is_undefined", 0, kShort, "ALPHA=Name\r\nNOVALUE=\r\n",
     "//header\r\nNOVALUE\r\nALPHA\r\n", "NOVALUE\r\n"},
    {"first_check_line_decides", 0, kShort, "TWICE=\r\nTWICE=set\r\n", "//header\r\nTWICE\r\n",
     "TWICE\r\n"},
    // ブロブ, then ア (0x83 0x41) and ヂ (0x83 0x61), whose second bytes differ
    // only as the ASCII letters A and a do.
    {"double_byte_names_byte_exact", 0, kShort, kCheckList,
     "//header\r\n\x83\x75\x83\x8D\x83\x75\r\n\x83\x41\r\n\x83\x61\r\n",
     "\x83\x75\x83\x8D\x83\x75\r\n\x83\x41\r\n\x83\x61\r\n"},
    // Full mode: the record as JoinRecord gives it, not the line as read.
    {"full_mode_joined_record", 0, kFull, kCheckList,
     "//header\r\n  raw , Big Blob ,\"a b\",x\"y \r\n", "raw,Big,Blob,\"a b\",\"x\"\"y\"\r\n"},
    {"full_mode_record_once_for_two_names", 5, kFull, kCheckList,
     "//header\r\nu1,u2,ALPHA,ALPHA,ALPHA,ALPHA\r\n", "u1,u2,ALPHA,ALPHA,ALPHA,ALPHA\r\n"},
    {"full_mode_same_joined_text_once", 0, kFull, kCheckList,
     "//header\r\nraw , b\r\nraw,b\r\n\"raw\",\"b\"\r\nRAW,B\r\n", "raw,b\r\n"},
};

class SurveyRows : public ::testing::TestWithParam<SurveyCase> {};

TEST_P(SurveyRows, AppendsTheFilesBlock) {
    const SurveyCase& c = GetParam();
    ScratchDir dir;
    dir.Write("mob_jp_chk.txt", c.checkList);
    dir.Write("mob_morph_db.txt", c.database);
    TLineList report;
    report.AppendLine("earlier block");
    SurveyFile(dir / "mob_jp_chk.txt", dir / "mob_morph_db.txt", c.lastColumn, c.mode, report);
    const std::string expected =
        c.findings.empty() ? Lines({"earlier block"})
                           : Lines({"earlier block"}) + ReportBlock("mob_morph_db.txt", c.findings);
    EXPECT_PRED_FORMAT2(SameBytes, report.JoinLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SurveyRows, ::testing::ValuesIn(kSurveyCases), RowName{});

struct ShortRecordCase {
    std::string_view name;
    int lastColumn;
    std::string_view database;
    // In "smallest_count_wins" the passes for columns 0 and 1 succeed on both records. The pass
    // for column 2 then meets the record with two fields and fails with index 2, before the
    // four-field record could fail with index 4.
    std::int32_t index;
};

// A record with a field but too few for the last column fails in the pass of
// the column that is its field count; the smallest count fails first.
constexpr ShortRecordCase kShortRecords[] = {
    {"three_fields", 5, "//header\r\nALPHA,ALPHA,ALPHA\r\n", 3},
    {"five_fields", 5, "//header\r\nALPHA,BETA,ALPHA,BETA,ALPHA\r\n", 5},
    {"smallest_count_wins", 5, "//header\r\nALPHA,ALPHA,ALPHA,ALPHA\r\nALPHA,ALPHA\r\n", 2},
    {"undefined_names_before_it", 5, "//header\r\nnew1,new2,new3\r\n", 3},
    {"one_field_for_column_1", 1, "//header\r\nALPHA,BETA\r\n\r\nALPHA\r\n", 1},
    {"last_column_past_every_record", 1000, "//header\r\nALPHA,BETA,ALPHA,BETA\r\nA,B,C\r\n", 3},
};

TEST(SurveyFile, ShortRecordNamesTheIndex) {
    for (const ShortRecordCase& c : kShortRecords) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.Write("mob_jp_chk.txt", kCheckList);
        dir.Write("mob_morph_db.txt", c.database);
        TLineList report;
        EXPECT_TRUE(ThrowsWith<EStringListError>(
            [&] {
                SurveyFile(dir / "mob_jp_chk.txt", dir / "mob_morph_db.txt", c.lastColumn,
                           ReportMode::Short, report);
            },
            ListIndexText(c.index)));
        // The row with new1, new2 and new3 has three findings before index 3 fails, and still
        // nothing reaches the report: a file's block is added only once all its columns are
        // through.
        EXPECT_EQ(report.LineCount(), 0);
    }
}

// Quoted fields are read into a copy of their record, which must outlast the
// lookups still running behind the lines read: many lines, each column's
// findings in line order, then the next column's.
TEST(SurveyFile, QuotedFieldsOfManyLinesKeepTheirOrder) {
    std::string database = "//header\r\n";
    std::string columnZero;
    std::string columnThree;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        database += "\"u" + n + "\",\"ALPHA\",,\"v" + n + "\"\r\n";
        if (i % 3 == 0) database += "\"ALPHA\",BETA,,BETA\r\n\r\n";
        columnZero += "u" + n + "\r\n";
        columnThree += "v" + n + "\r\n";
    }
    ScratchDir dir;
    dir.Write("mob_jp_chk.txt", kCheckList);
    dir.Write("mob_morph_db.txt", database);
    TLineList report;
    SurveyFile(dir / "mob_jp_chk.txt", dir / "mob_morph_db.txt", 3, ReportMode::Short, report);
    EXPECT_PRED_FORMAT2(SameBytes, report.JoinLines(),
                        ReportBlock("mob_morph_db.txt", columnZero + columnThree));
}

TEST(SurveyFile, ReadsTheDatabaseFileFirst) {
    ScratchDir dir;
    TLineList report;
    const auto survey = [&] {
        SurveyFile(dir / "mob_jp_chk.txt", dir / "mob_drop_db.txt", 0, ReportMode::Short, report);
    };
    // Both files are missing at this point, so the name in the message shows which one is opened
    // first.
    EXPECT_TRUE(ThrowsWith<EFOpenError>(survey, MissingFileText(dir / "mob_drop_db.txt")));
    // A header alone leaves nothing to look up, yet the check list is still opened and its absence
    // still ends the survey.
    dir.Write("mob_drop_db.txt", "//header\r\n");
    EXPECT_TRUE(ThrowsWith<EFOpenError>(survey, MissingFileText(dir / "mob_jp_chk.txt")));
}

// The survey's files as the users' databases name them, with the last column
// surveyed in each, spelled out once here: every other test takes them from
// the survey's own list.
TEST(SurveyDatabase, SurveysTheEightFilesInThisOrder) {
    struct Expected {
        std::string_view name;
        int lastColumn;
    };
    constexpr Expected expected[] = {
        {"mob_drop_db.txt", 0},    {"mob_emote_db.txt", 0}, {"mob_morph_db.txt", 5},
        {"mob_mvp_db.txt", 0},     {"skill_npc_db.txt", 0}, {"summon_mob.txt", 1},
        {"summon_monster.txt", 5}, {"summon_slave.txt", 5},
    };
    ASSERT_EQ(kSurveyedFiles.size(), std::size(expected));
    for (std::size_t i = 0; i < kSurveyedFiles.size(); ++i) {
        EXPECT_EQ(kSurveyedFiles[i].name, expected[i].name) << i;
        EXPECT_EQ(kSurveyedFiles[i].lastColumn, expected[i].lastColumn) << i;
    }
}

// //　mob_drop_db.txt について, //　summon_mob.txt について
constexpr std::string_view kTwoBlocks =
    "//////////////////////////////////////////////////////\r\n"
    "//\x81\x40mob_drop_db.txt \x82\xC9\x82\xC2\x82\xA2\x82\xC4\r\n"
    "//////////////////////////////////////////////////////\r\n"
    "\x83\x75\x83\x8D\x83\x75\r\n"  // ブロブ
    "ZOMBIE\r\n"
    "\r\n"
    "//////////////////////////////////////////////////////\r\n"
    "//\x81\x40summon_mob.txt \x82\xC9\x82\xC2\x82\xA2\x82\xC4\r\n"
    "//////////////////////////////////////////////////////\r\n"
    "SUMMONER\r\n"
    "SUMMONED\r\n"
    "\r\n";

TEST(SurveyDatabase, ReportBlocksInTableOrder) {
    ScratchDir dir;
    WriteQuietDatabase(dir, "db/");
    dir.Write("db/mob_drop_db.txt", "//header\r\n\x83\x75\x83\x8D\x83\x75\r\nALPHA\r\nZOMBIE\r\n");
    dir.Write("db/summon_mob.txt", "//header\r\nALPHA,SUMMONED\r\nSUMMONER,BETA\r\n");
    dir.Write("mob_jp_chk.txt", kCheckList);
    EXPECT_PRED_FORMAT2(SameBytes, SurveyDatabase(dir / "db/", dir.Folder(), ReportMode::Short),
                        kReportDone);
    EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mobReport.txt").value_or("<none>"), kTwoBlocks);
    EXPECT_PRED_FORMAT2(
        SameBytes,
        ReportBlock("mob_drop_db.txt", Lines({"\x83\x75\x83\x8D\x83\x75", "ZOMBIE"})) +
            ReportBlock("summon_mob.txt", Lines({"SUMMONER", "SUMMONED"})),
        kTwoBlocks);
    EXPECT_EQ(HeadLine("mob_drop_db.txt").size(), 28u);
    EXPECT_FALSE(dir.Read("mob_jp_chk.txt").has_value());
}

TEST(SurveyDatabase, NoFindingsGiveAnEmptyReport) {
    ScratchDir dir;
    WriteQuietDatabase(dir, "db/");
    dir.Write("mob_jp_chk.txt", kCheckList);
    // An empty result must still replace the earlier report, or old findings would pass for new
    // ones.
    dir.Write("mobReport.txt", "earlier report\r\n");
    for (const ReportMode mode : {ReportMode::Short, ReportMode::Full}) {
        // The survey of the round before has deleted the check list, so the second mode would fail
        // to open it without this line.
        dir.Write("mob_jp_chk.txt", kCheckList);
        EXPECT_PRED_FORMAT2(SameBytes, SurveyDatabase(dir / "db/", dir.Folder(), mode),
                            kReportDone);
        EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mobReport.txt").value_or("<none>"), "");
        EXPECT_FALSE(dir.Read("mob_jp_chk.txt").has_value());
    }
}

// The folder's text is put before every file name as it is, so without a
// trailing separator it names files beside the folder, and the head line shows
// what follows the last "/" (a native UTF-8 name, in code page 932).
TEST(SurveyDatabase, FolderWithoutSeparatorPrefixesTheNames) {
    struct {
        std::string_view prefix;  // native (UTF-8) bytes
        std::string_view shown;   // code page 932 bytes
    } const rows[] = {
        {"db", "db"},
        {"sub/\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF", "\x83\x66\x81\x5B\x83\x5E"},  // データ
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Hex(row.prefix));
        ScratchDir dir;
        const std::string prefix(row.prefix);
        WriteQuietDatabase(dir, prefix);
        dir.Write(prefix + "mob_drop_db.txt", "//header\r\nNEW\r\n");
        dir.Write("mob_jp_chk.txt", kCheckList);
        SurveyDatabase(dir / prefix, dir.Folder(), ReportMode::Short);
        EXPECT_PRED_FORMAT2(
            SameBytes, dir.Read("mobReport.txt").value_or("<none>"),
            ReportBlock(std::string(row.shown) + "mob_drop_db.txt", Lines({"NEW"})));
    }
}

TEST(RunSurvey, ChecksAgainstTheStatDatabase) {
    ScratchDir dir;
    WriteQuietDatabase(dir, "db/");
    // Defines ALPHA and beta; GONE is set and then removed; Name is a value only.
    dir.Write("stat.txt", "1,ALPHA,Name\r\n2,beta,Beta\r\n3,GONE,Gone\r\n4,gone,\r\n");
    dir.Write("db/summon_mob.txt", "//header\r\nALPHA,GONE\r\nName,BETA\r\nBETA,new one\r\n");
    // A check list left by an earlier failed run is replaced.
    dir.Write("mob_jp_chk.txt", "GONE=x\r\nNEW=x\r\n");
    const std::string head = FramedHead("summon_mob.txt");
    struct {
        ReportMode mode;
        std::string report;
    } const runs[] = {
        {ReportMode::Short, head + Lines({"Name", "GONE", "new", ""})},
        {ReportMode::Full, head + Lines({"Name,BETA", "ALPHA,GONE", "BETA,new,one", ""})},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.mode == ReportMode::Short ? "short" : "full");
        EXPECT_PRED_FORMAT2(SameBytes,
                            RunSurvey(dir / "stat.txt", dir / "db/", dir.Folder(), run.mode),
                            kReportDone);
        EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mobReport.txt").value_or("<none>"), run.report);
        EXPECT_FALSE(dir.Read("mob_jp_chk.txt").has_value());
    }
}

TEST(RunSurvey, SecondRunReportsOnlyItsOwnFindings) {
    ScratchDir dir;
    WriteQuietDatabase(dir, "db/");
    dir.Write("stat.txt", kStatDb);
    dir.Write("db/mob_emote_db.txt", "//header\r\nFIRST\r\n");
    RunSurvey(dir / "stat.txt", dir / "db/", dir.Folder(), ReportMode::Short);
    dir.Write("db/mob_emote_db.txt", "//header\r\nALPHA\r\n");
    dir.Write("db/skill_npc_db.txt", "//header\r\nSECOND\r\n");
    RunSurvey(dir / "stat.txt", dir / "db/", dir.Folder(), ReportMode::Short);
    EXPECT_PRED_FORMAT2(SameBytes, dir.Read("mobReport.txt").value_or("<none>"),
                        ReportBlock("skill_npc_db.txt", Lines({"SECOND"})));
}

}  // namespace
}  // namespace mobconv::test
