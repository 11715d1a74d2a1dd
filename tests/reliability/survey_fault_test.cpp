// The survey's inputs failing: each of the eight database files missing in
// turn, and a check list that can't be read. The first failure ends the job;
// the check list that step 1 wrote stays, and the earlier report is untouched.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "jobs/survey.h"
#include "reliability_support.h"

namespace mobconv {

// A surveyed file prints as its name in test listings.
void PrintTo(const SurveyedFile& file, std::ostream* os) { *os << file.name; }

}  // namespace mobconv

namespace mobconv::reliability {
namespace {

constexpr std::string_view kStatDb = "1,ALPHA,Name\r\n2,BETA,Beta\r\n";
constexpr std::string_view kCheckList = "ALPHA=Name\r\nBETA=Beta\r\n";

Files EarlierRun() {
    return {
        {"mob_jp.txt", "ALPHA=earlier\r\n"},
        {"mob_jp_stat_db.txt", "earlier converted\r\n"},
        {"Error.txt", "earlier errors\r\n"},
        {"mobReport.txt", "earlier report\r\n"},
        {"mob_jp_chk.txt", "ALPHA=left by an earlier failed run\r\n"},
    };
}

// Every file has a finding in every column it is surveyed in, so a report
// would have a block for each.
void WriteDatabase(const std::string& folder) {
    MakeFolder(folder);
    for (const SurveyedFile& file : kSurveyedFiles) {
        WriteFile(folder + std::string(file.name),
                  "header\r\nUNDEFINED,a,b,c,d,e\r\nALPHA,BETA,ALPHA,BETA,ALPHA,BETA\r\n");
    }
}

class MissingFileTest : public ::testing::TestWithParam<SurveyedFile> {};

TEST_P(MissingFileTest, EndsTheSurveyAtThatFile) {
    ScratchDir scratch;
    const std::string db = scratch / "db/";
    const std::string app = scratch / "app/";
    WriteFile(scratch / "stat.txt", kStatDb);
    WriteDatabase(db);
    ::unlink((db + std::string(GetParam().name)).c_str());
    MakeFolder(app);
    WriteFiles(app, EarlierRun());

    const Outcome outcome =
        RunJob([&] { RunSurvey(scratch / "stat.txt", db, app, ReportMode::Full); });

    EXPECT_EQ("EFOpenError", outcome.failure);
    EXPECT_BYTES(OpenFailure(db + std::string(GetParam().name), SystemText(ENOENT)),
                 outcome.message);
    Files expected = EarlierRun();
    expected["mob_jp_chk.txt"] = std::string(kCheckList);
    EXPECT_FILES(expected, Snapshot(app));
}

INSTANTIATE_TEST_SUITE_P(EachInTurn, MissingFileTest, ::testing::ValuesIn(kSurveyedFiles),
                         RowName());

enum class CheckListFault { Missing, Folder, NoPermission, MissingWithFirstFile };

struct CheckListCase {
    std::string_view name;
    CheckListFault fault;
};

// Rows print as their names in test listings.
void PrintTo(const CheckListCase& row, std::ostream* os) { *os << row.name; }

constexpr CheckListCase kCheckListCases[] = {
    {"missing", CheckListFault::Missing},
    {"a_folder", CheckListFault::Folder},
    {"no_read_permission", CheckListFault::NoPermission},
    // The database file is read first, so its failure is the one reported.
    {"missing_and_first_file_missing", CheckListFault::MissingWithFirstFile},
};

class CheckListTest : public ::testing::TestWithParam<CheckListCase> {};

TEST_P(CheckListTest, EndsTheSurveyStepBeforeTheReport) {
    ScratchDir scratch;
    const std::string db = scratch / "db/";
    const std::string app = scratch / "app/";
    const std::string checkList = app + "mob_jp_chk.txt";
    WriteDatabase(db);
    MakeFolder(app);
    Files earlier = EarlierRun();
    std::string expectedMessage;
    switch (GetParam().fault) {
        case CheckListFault::Missing:
            earlier.erase("mob_jp_chk.txt");
            expectedMessage = OpenFailure(checkList, SystemText(ENOENT));
            break;
        case CheckListFault::Folder:
            earlier["mob_jp_chk.txt"] = "<folder>";
            expectedMessage = OpenFailure(checkList, SystemText(EISDIR));
            break;
        case CheckListFault::NoPermission:
            earlier["mob_jp_chk.txt"] = std::string(kCheckList);
            expectedMessage = OpenFailure(checkList, SystemText(EACCES));
            break;
        case CheckListFault::MissingWithFirstFile:
            earlier.erase("mob_jp_chk.txt");
            ::unlink((db + "mob_drop_db.txt").c_str());
            expectedMessage = OpenFailure(db + "mob_drop_db.txt", SystemText(ENOENT));
            break;
    }
    WriteFiles(app, earlier);
    const auto job = [&] { SurveyDatabase(db, app, ReportMode::Short); };

    Outcome outcome;
    if (GetParam().fault == CheckListFault::NoPermission) {
        ASSERT_EQ(0, ::chmod(checkList.c_str(), 0));
        const ChildRun child = RunInChild(BecomeUnprivileged, job);
        if (child.skipped) GTEST_SKIP() << child.skipReason;
        outcome = child.outcome;
        ASSERT_EQ(0, ::chmod(checkList.c_str(), 0644));
    } else {
        outcome = RunJob(job);
    }

    EXPECT_EQ("EFOpenError", outcome.failure);
    EXPECT_BYTES(expectedMessage, outcome.message);
    EXPECT_FILES(earlier, Snapshot(app));
}

INSTANTIATE_TEST_SUITE_P(Unreadable, CheckListTest, ::testing::ValuesIn(kCheckListCases),
                         RowName());

}  // namespace
}  // namespace mobconv::reliability
