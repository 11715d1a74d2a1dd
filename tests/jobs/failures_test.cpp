// Every job's failures, over one table: the failure and its message, and what
// the program folder holds afterwards. The folder starts as an earlier run
// left it, so any output that a failure must not touch is there to compare.
#include <gtest/gtest.h>

#include "job_test_support.h"
#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"

namespace mobconv::test {
namespace {

enum class Failure { ListIndex, Open, Create };

struct FailureCase {
    std::string_view name;
    void (*breakIt)(const ScratchDir&);  // turns the good inputs bad
    void (*job)(const ScratchDir&);
    Failure failure;
    std::string_view about;   // the file that an open or create message names
    std::int32_t index;       // the index that a list-index message names
    void (*changes)(Files&);  // what the job may change before it fails
};

// Rows print as their names in test listings.
void PrintTo(const FailureCase& row, std::ostream* os) { *os << row.name; }

constexpr std::string_view kConverted =
    "1001,ALPHA,\"\x96\xBC\x91\x4F\",5\r\n1002,BETA,\"Beta\",6\r\n";

// The earlier run's outputs, and good inputs for every job.
void WriteEarlierRun(const ScratchDir& dir) {
    dir.Write("source.txt", "1,ALPHA,\x96\xBC\x91\x4F\r\n");
    dir.Write("stat.txt", kStatDb);
    WriteQuietDatabase(dir, "db/");
    dir.Write("mob_jp.txt", "ALPHA=\x96\xBC\x91\x4F\r\n");
    dir.Write("mob_jp_stat_db.txt", "earlier converted\r\n");
    dir.Write("Error.txt", "earlier errors\r\n");
    dir.Write("mobReport.txt", "earlier report\r\n");
    dir.Write("mob_jp_chk.txt", "LEFT=by an earlier failed run\r\n");
}

void Names(const ScratchDir& dir) { MakeNameList(dir / "source.txt", dir.Folder()); }
void Convert(const ScratchDir& dir) { ConvertStatDb(dir / "stat.txt", dir.Folder()); }
void Survey(const ScratchDir& dir) {
    RunSurvey(dir / "stat.txt", dir / "db/", dir.Folder(), ReportMode::Short);
}
void SurveyStep(const ScratchDir& dir) {
    SurveyDatabase(dir / "db/", dir.Folder(), ReportMode::Short);
}

void Nothing(Files&) {}
void CheckListRewritten(Files& files) { files["mob_jp_chk.txt"] = std::string(kCheckList); }

const FailureCase kFailures[] = {
    {"names_source_missing", [](const ScratchDir& d) { d.Remove("source.txt"); }, Names,
     Failure::Open, "source.txt", 0, Nothing},
    {"names_short_record",
     [](const ScratchDir& d) { d.Write("source.txt", "1,A,a\r\n7,ALPHA\r\n"); }, Names,
     Failure::ListIndex, "", 2, Nothing},
    {"names_target_taken_by_folder",
     [](const ScratchDir& d) {
         d.Remove("mob_jp.txt");
         d.MakeFolder("mob_jp.txt");
     },
     Names, Failure::Create, "mob_jp.txt", 0, Nothing},
    {"convert_stat_db_missing", [](const ScratchDir& d) { d.Remove("stat.txt"); }, Convert,
     Failure::Open, "stat.txt", 0, Nothing},
    {"convert_both_inputs_missing",
     [](const ScratchDir& d) {
         d.Remove("stat.txt");
         d.Remove("mob_jp.txt");
     },
     Convert, Failure::Open, "stat.txt", 0, Nothing},
    {"convert_name_list_missing", [](const ScratchDir& d) { d.Remove("mob_jp.txt"); }, Convert,
     Failure::Open, "mob_jp.txt", 0, Nothing},
    {"convert_empty_line", [](const ScratchDir& d) { d.Write("stat.txt", "1,ALPHA,Name\r\n\r\n"); },
     Convert, Failure::ListIndex, "", 1, Nothing},
    {"convert_two_fields", [](const ScratchDir& d) { d.Write("stat.txt", "1,ALPHA\r\n"); }, Convert,
     Failure::ListIndex, "", 2, Nothing},
    {"convert_output_taken_by_folder",
     [](const ScratchDir& d) {
         d.Remove("mob_jp_stat_db.txt");
         d.MakeFolder("mob_jp_stat_db.txt");
     },
     Convert, Failure::Create, "mob_jp_stat_db.txt", 0, Nothing},
    // mob_jp_stat_db.txt is saved first and stays written.
    {"convert_error_file_taken_by_folder",
     [](const ScratchDir& d) {
         d.Remove("Error.txt");
         d.MakeFolder("Error.txt");
     },
     Convert, Failure::Create, "Error.txt", 0,
     [](Files& f) { f["mob_jp_stat_db.txt"] = std::string(kConverted); }},
    // Step 1 fails: the survey does not start, the earlier check list stays.
    {"survey_stat_db_missing", [](const ScratchDir& d) { d.Remove("stat.txt"); }, Survey,
     Failure::Open, "stat.txt", 0, Nothing},
    // A missing file ends the whole job: the later summon_mob.txt, short as it
    // is, is never read.
    {"survey_file_missing",
     [](const ScratchDir& d) {
         d.Remove("db/mob_mvp_db.txt");
         d.Write("db/summon_mob.txt", "//header\r\nALPHA\r\n");
     },
     Survey, Failure::Open, "db/mob_mvp_db.txt", 0, CheckListRewritten},
    {"survey_short_record",
     [](const ScratchDir& d) {
         d.Write("db/mob_morph_db.txt", "//header\r\nALPHA,BETA,ALPHA\r\n");
     },
     Survey, Failure::ListIndex, "", 3, CheckListRewritten},
    {"survey_report_taken_by_folder",
     [](const ScratchDir& d) {
         d.Remove("mobReport.txt");
         d.MakeFolder("mobReport.txt");
     },
     Survey, Failure::Create, "mobReport.txt", 0, CheckListRewritten},
    {"survey_step_without_check_list", [](const ScratchDir& d) { d.Remove("mob_jp_chk.txt"); },
     SurveyStep, Failure::Open, "mob_jp_chk.txt", 0, Nothing},
};

class JobFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(JobFailures, LeaveEarlierOutputsByteIdentical) {
    const FailureCase& c = GetParam();
    ScratchDir dir;
    WriteEarlierRun(dir);
    c.breakIt(dir);
    Files expected = dir.Snapshot();
    c.changes(expected);

    const std::function<void()> job = [&] { c.job(dir); };
    const std::string about = dir / c.about;
    switch (c.failure) {
        case Failure::ListIndex:
            EXPECT_TRUE(ThrowsWith<EStringListError>(job, ListIndexText(c.index)));
            break;
        case Failure::Open:
            EXPECT_TRUE(ThrowsWith<EFOpenError>(job, MissingFileText(about)));
            break;
        case Failure::Create:
            EXPECT_TRUE(ThrowsWith<EFCreateError>(job, FolderInTheWayText(about)));
            break;
    }
    // Byte for byte, and no temporary file left behind.
    const Files after = dir.Snapshot();
    for (const auto& [name, bytes] : expected) {
        SCOPED_TRACE(name);
        const auto found = after.find(name);
        ASSERT_NE(found, after.end());
        EXPECT_PRED_FORMAT2(SameBytes, found->second, bytes);
    }
    EXPECT_EQ(after.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Rows, JobFailures, ::testing::ValuesIn(kFailures), RowName{});

}  // namespace
}  // namespace mobconv::test
