// Every handler as a view runs it, through the dispatcher, against a fake
// view: the program folder, the path fields' dialogs and their settings, the
// hidden Button3, and the three jobs run in a scratch program folder, run
// twice, and failing on bad inputs with the window working on afterwards.
#include "app/form/handlers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/form/title.h"
#include "fake_view.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/folder_lock.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/job_outputs.h"
#include "tests/support/platform.h"
#include "tests/support/rows.h"
#include "tests/support/scratch_dir.h"

namespace mobconv::form {
namespace {

// The texts with which the path fields start. The tests use them in two ways: as what a cancelled
// dialog must leave in the field, and as the file name a job tries to open when the user chose
// nothing.
const std::string kFilePrompt = "・・・を押してファイル名の指定をして下さい(要クリック)";
const std::string kFolderPrompt = "・・・を押してdatabaseフォルダを指定をして下さい(要クリック)";
const std::string kStatDbPrompt = "・・・を押してmob_stat_db.txtを指定をして下さい(要クリック)";
const std::string kTitle = "Handlers_test";

// Anything but the first two buttons gets the survey's text, so pass one of the three job buttons.
std::string ClosingMessage(Handler button) {
    if (button == Handler::Button1Click) return "mob_jp.txtが作成されました";
    if (button == Handler::Button2Click) return "完了いたしました。";
    return "mobReport.txtが作成されました。";
}

// Replaces every "%1" by the program folder.
std::string InPlace(std::string text, const std::string& appDir) {
    // The search goes on behind the inserted folder. With "/tmp/x/" the text "%1db" becomes
    // "/tmp/x/db" and the next search starts at 7; without the step, a folder that itself contains
    // "%1" would be replaced without end.
    for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at)) {
        text.replace(at, 2, appDir);
        at += appDir.size();
    }
    return text;
}

class HandlersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetApplicationTitle(kTitle);
        // Failure messages name full paths; a fixed current folder makes them known.
        ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);
        form_.Run(Handler::FormShow);
        ASSERT_EQ(form_.AppDir, dir_.Folder());
    }

    std::string InApp(const std::string& name) const { return dir_ / name; }

    // Inputs with which every job runs to its end, apart in in/ and in the
    // database folders so that the program folder holds only mob_jp.txt of
    // them; and a few bad ones: a short record, a FIFO, a database folder
    // with a short record in summon_mob.txt.
    void WriteJobInputs() {
        // 名前 is 0x96 0xBC 0x91 0x4F.
        dir_.Write("in/source.txt", "7,ALPHA,Name\r\n8,beta,\x96\xBC\x91\x4F\r\n");
        dir_.Write("in/short.txt", "7,ALPHA\r\n");
        dir_.Write("mob_jp.txt", "ALPHA=\x96\xBC\x91\x4F\r\nSPARE=x\r\n");
        dir_.Write("in/stat.txt", "1,ALPHA,Name,Name,5\r\n2,OTHER,Thing,3\r\n");
        dir_.Write("in/mob_stat_db.txt", "0,HEADER,Head\r\n1,PORING,Poring\r\n");
        for (const std::string_view name : test::kDatabaseFileNames) {
            dir_.Write("db/" + std::string(name), "");
            dir_.Write("baddb/" + std::string(name), "");
        }
        dir_.Write("db/mob_drop_db.txt", "PHANTOM\r\nPORING,1\r\nGHOST,2\r\n");
        dir_.Write("baddb/summon_mob.txt", "head\r\nPORING\r\n");
        if (!std::filesystem::exists(InApp("in/pipe"))) test::MakeFifo(InApp("in/pipe"));
    }

    // The database folder ends in its separator, because the job puts the file names directly
    // behind the field's text.
    void SetGoodPaths() {
        view_.texts[Control::mob_jp] = InApp("in/source.txt");
        view_.texts[Control::mob_jp_stat_db] = InApp("in/stat.txt");
        view_.texts[Control::EllipsesEdit1] = InApp("in/mob_stat_db.txt");
        view_.texts[Control::EllipsesEdit2] = InApp("db/");
    }

    // Counts the boxes since the test began. A test that showed a failure on purpose has to clear
    // view_.failures first, and a second closing message would break the count of one.
    void ExpectInformation(const std::string& text) {
        EXPECT_TRUE(view_.failures.empty());
        ASSERT_EQ(view_.information.size(), 1U);
        EXPECT_EQ(view_.information[0].title, kTitle);
        EXPECT_EQ(view_.information[0].text, text);
    }

    // The order of these members matters: form_ refers to view_ and asks dir_ for its path, so it
    // is made last and destroyed first.
    test::ScratchDir dir_;
    test::FakeView view_;
    // Stands for the system's answer about the executable. No file of that name is written; just
    // its folder part is used.
    TForm1 form_{view_, [this] { return dir_ / "mobconv"; }};
};

TEST_F(HandlersTest, FormShowSetsAppDirAgainOnEveryShowing) {
    form_.Run(Handler::FormShow);
    EXPECT_EQ(form_.AppDir, dir_.Folder());
    EXPECT_TRUE(view_.failures.empty());
}

// A failure in the show event is shown like any other and leaves AppDir as
// the show before it set it.
TEST_F(HandlersTest, FailingFormShow) {
    bool fails = false;
    TForm1 form(view_, [&]() -> std::string {
        if (fails) throw EFOpenError("no program path");
        return dir_ / "mobconv";
    });
    form.Run(Handler::FormShow);
    ASSERT_EQ(form.AppDir, dir_.Folder());
    fails = true;
    form.Run(Handler::FormShow);
    ASSERT_EQ(view_.failures.size(), 1U);
    EXPECT_EQ(view_.failures[0].text, "no program path.");
    EXPECT_EQ(form.AppDir, dir_.Folder());
}

// The site of a program installed in a folder of the system, on a system
// that keeps the users' data in `dataHome`.
std::function<platform::FolderSite(const std::string&)> InstalledSite(std::string dataHome) {
    return [dataHome](const std::string&) {
        platform::FolderSite site;
        site.keepsUserData = true;
        site.userDataHome = dataHome;
        return site;
    };
}

// An installed window works in the user's own folder, made at its first
// show for the user alone: the jobs' outputs and the dialogs are there, and
// nothing goes into the program's folder.
TEST_F(HandlersTest, AnInstalledWindowWorksInTheUsersOwnFolder) {
    WriteJobInputs();
    SetGoodPaths();
    dir_.MakeFolder("usr/bin");
    const std::string separator(fs::kSeparator);
    const std::string dataHome = dir_ / "home/.local/share";
    const std::string userFolder = dataHome + separator + "mobconv" + separator;
    TForm1 form(
        view_, [this] { return dir_ / "usr/bin/mobconv"; }, InstalledSite(dataHome));
    form.Run(Handler::FormShow);
    ASSERT_TRUE(view_.failures.empty()) << view_.failures[0].text;
    EXPECT_EQ(form.AppDir, userFolder);
    EXPECT_EQ(form_.AppDir, dir_.Folder());  // each window its own
    ASSERT_TRUE(std::filesystem::is_directory(userFolder));
    if (!test::kOnWindows) {
        for (const std::string& made : {userFolder, dir_ / "home", dir_ / "home/.local"}) {
            SCOPED_TRACE(made);
            EXPECT_EQ(std::filesystem::status(made).permissions(),
                      std::filesystem::perms::owner_all);
        }
    }

    form.Run(Handler::Button1Click);
    form.Run(Handler::Button2Click);
    form.Run(Handler::mob_jpButtonClick);
    form.Run(Handler::EllipsesEdit2ButtonClick);
    EXPECT_TRUE(view_.failures.empty());
    EXPECT_EQ(view_.information.size(), 2U);
    ASSERT_EQ(view_.fileRequests.size(), 1U);
    EXPECT_EQ(view_.fileRequests[0].initialDir, userFolder);
    ASSERT_EQ(view_.folderRequests.size(), 1U);
    EXPECT_EQ(view_.folderRequests[0].selectedFolder, userFolder);
    EXPECT_EQ(test::NamesIn(userFolder),
              (std::vector<std::string>{"Error.txt", "mob_jp.txt", "mob_jp_stat_db.txt"}));
    EXPECT_TRUE(test::NamesIn(dir_ / "usr/bin").empty());

    // The next start finds it there.
    form.Run(Handler::FormShow);
    EXPECT_TRUE(view_.failures.empty());
    EXPECT_EQ(form.AppDir, userFolder);
}

// A user's folder that can't be made fails the show with the folder and the
// reason, and AppDir stays as it was: the jobs never fall back on the
// program's folder.
TEST_F(HandlersTest, AUserFolderThatCantBeMadeFailsTheShow) {
    dir_.Write("home", "a file where the home should be");
    const std::string separator(fs::kSeparator);
    const std::string dataHome = dir_ / "home/share";
    TForm1 form(
        view_, [this] { return dir_ / "usr/bin/mobconv"; }, InstalledSite(dataHome));
    form.Run(Handler::FormShow);
    ASSERT_EQ(view_.failures.size(), 1U);
    const std::string& text = view_.failures[0].text;
    EXPECT_TRUE(text.starts_with("フォルダ \"" + dataHome + separator + "mobconv" + separator +
                                 "\" を作成できません ("))
        << text;
    EXPECT_TRUE(text.ends_with(")")) << text;
    EXPECT_TRUE(form.AppDir.empty());
}

// One run for each of the three job buttons; the handler is the parameter.
class NoProgramFolder : public HandlersTest, public ::testing::WithParamInterface<Handler> {};

// Without the executable's path the show event fails, and the jobs then
// refuse to run instead of reading and writing in the current folder.
TEST_P(NoProgramFolder, JobsRefuseToRun) {
    const std::string refusal = "プログラムのフォルダを取得できません.";
    WriteJobInputs();
    TForm1 form(view_, [] { return std::string(); });
    EXPECT_TRUE(form.AppDir.empty());  // as it is when the window is made
    form.Run(Handler::FormShow);
    ASSERT_EQ(view_.failures.size(), 1U);
    EXPECT_EQ(view_.failures[0].text, refusal);
    EXPECT_TRUE(form.AppDir.empty());

    // Relative inputs with which each job would run in the current folder.
    view_.texts[Control::mob_jp] = "in/source.txt";
    view_.texts[Control::mob_jp_stat_db] = "in/stat.txt";
    view_.texts[Control::EllipsesEdit1] = "in/mob_stat_db.txt";
    view_.texts[Control::EllipsesEdit2] = "db/";
    const test::Files before = dir_.Snapshot();
    form.Run(GetParam());
    ASSERT_EQ(view_.failures.size(), 2U);
    EXPECT_EQ(view_.failures[1].text, refusal);
    EXPECT_TRUE(view_.information.empty());
    EXPECT_FILES(dir_.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Form, NoProgramFolder,
                         ::testing::Values(Handler::Button1Click, Handler::Button2Click,
                                           Handler::Button4Click),
                         [](const ::testing::TestParamInfo<Handler>& row) {
                             // The positions 0, 1 and 2 stand for Button1, Button2 and Button4, so
                             // the last one needs its number given.
                             return "Button" + std::to_string(row.index == 2 ? 4 : row.index + 1);
                         });

// One path field with its handler; preset is the file name that its dialog offers as long as
// nothing was chosen.
struct FileChooserRow {
    const char* name;
    Handler handler;
    Control field;
    const char* preset;
};
// GoogleTest finds this function by the type of the row and prints the row's name instead of its
// raw bytes. The other row types below have one for the same reason.
void PrintTo(const FileChooserRow& row, std::ostream* os) { *os << row.name; }

class FileChooser : public HandlersTest, public ::testing::WithParamInterface<FileChooserRow> {};

// Cancelling changes nothing; a confirmed path goes into the field and is the
// preset of the next opening, which starts in the program folder again.
TEST_P(FileChooser, StartsInAppDirAndKeepsTheChosenPath) {
    const FileChooserRow& row = GetParam();
    const std::string prompt = view_.texts[row.field];
    const std::string chosen = "/work/表/mob.txt";
    // One answer for each of the three openings: cancelled, confirmed, cancelled.
    view_.fileAnswers = {test::kCancel, chosen, test::kCancel};

    form_.Run(row.handler);
    EXPECT_EQ(view_.texts[row.field], prompt);
    form_.Run(row.handler);
    EXPECT_EQ(view_.texts[row.field], chosen);
    form_.Run(row.handler);
    EXPECT_EQ(view_.texts[row.field], chosen);

    ASSERT_EQ(view_.fileRequests.size(), 3U);
    const std::vector<FilterEntry> filters{{"*.*", "*.*"}, {"*.txt", "*.txt"}};
    // The view keeps a request before it answers. The first cancel therefore leaves the second
    // request with the row's preset, and the third request already shows the path confirmed in the
    // second.
    const std::string presets[] = {row.preset, row.preset, chosen};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FileChoice& request = view_.fileRequests[i];
        EXPECT_EQ(request.initialDir, dir_.Folder());
        EXPECT_EQ(request.filters, filters);
        // There are two filters, so an index of 2 counts from 1 and selects "*.txt".
        EXPECT_EQ(request.filterIndex, 2);
        EXPECT_EQ(request.fileName, presets[i]);
    }
    EXPECT_TRUE(view_.folderRequests.empty());
    EXPECT_TRUE(view_.failures.empty());
}

// Of the three dialogs, just that of EllipsesEdit1 starts with a file name.
INSTANTIATE_TEST_SUITE_P(
    Form, FileChooser,
    ::testing::Values(FileChooserRow{"mob_jp", Handler::mob_jpButtonClick, Control::mob_jp, ""},
                      FileChooserRow{"mob_jp_stat_db", Handler::mob_jp_stat_dbButtonClick,
                                     Control::mob_jp_stat_db, ""},
                      FileChooserRow{"EllipsesEdit1", Handler::EllipsesEdit1ButtonClick,
                                     Control::EllipsesEdit1, "mob_stat_db.txt"}),
    test::RowName());

// The scripted answer and the text that the folder field must hold afterwards.
struct FolderChooserRow {
    const char* name;
    test::Answer answer;
    std::string text;
};
void PrintTo(const FolderChooserRow& row, std::ostream* os) { *os << row.name; }

class FolderChooser : public HandlersTest,
                      public ::testing::WithParamInterface<FolderChooserRow> {};

TEST_P(FolderChooser, AppendsTheSeparatorToTheChosenFolder) {
    const FolderChooserRow& row = GetParam();
    view_.folderAnswers = {row.answer};
    form_.Run(Handler::EllipsesEdit2ButtonClick);
    // For the cancelled row this is the prompt, so no separator may be added when nothing was
    // chosen.
    EXPECT_EQ(view_.texts[Control::EllipsesEdit2], row.text);
    ASSERT_EQ(view_.folderRequests.size(), 1U);
    // The dialog opens on the program folder, not on the folder that the field names.
    EXPECT_EQ(view_.folderRequests[0].selectedFolder, dir_.Folder());
    EXPECT_EQ(view_.folderRequests[0].instruction, "database");
    EXPECT_TRUE(view_.fileRequests.empty());
}

INSTANTIATE_TEST_SUITE_P(Form, FolderChooser,
                         ::testing::Values(FolderChooserRow{"folder", "/data/db", "/data/db/"},
                                           FolderChooserRow{"root", "/", "//"},
                                           FolderChooserRow{"cancelled", test::kCancel,
                                                            kFolderPrompt}),
                         test::RowName());

// The names carry no program folder. EllipsesEdit1, the survey's input, gets the name of the file
// that the convert job writes, and the folder ends in the separator that the survey needs.
TEST_F(HandlersTest, Button3SetsFixedNames) {
    form_.Run(Handler::Button3Click);
    EXPECT_EQ(view_.texts[Control::mob_jp], "vup-0195.txt");
    EXPECT_EQ(view_.texts[Control::mob_jp_stat_db], "mob_stat_db.txt");
    EXPECT_EQ(view_.texts[Control::EllipsesEdit1], "mob_jp_stat_db.txt");
    EXPECT_EQ(view_.texts[Control::EllipsesEdit2], "database/");
    EXPECT_TRUE(view_.failures.empty());
}

TEST_F(HandlersTest, NameListJob) {
    // Field 1 is the name and field 2 its value. Names are written in small letters, so ALPHA and
    // alpha are one entry and the later value, Other, wins; the empty line is passed over.
    dir_.Write("src.txt", "7,ALPHA,Name\r\n\r\n8,beta,\x96\xBC\x91\x4F\r\n9,alpha,Other\r\n");
    // The path comes through the dialog here and isn't put into the field, so the test covers the
    // way from the choice to the written file.
    view_.fileAnswers = {InApp("src.txt")};
    form_.Run(Handler::mob_jpButtonClick);
    form_.Run(Handler::Button1Click);
    EXPECT_BYTES(test::ReadBytes(InApp("mob_jp.txt")), "alpha=Other\r\nbeta=\x96\xBC\x91\x4F\r\n");
    ExpectInformation("mob_jp.txtが作成されました");
}

TEST_F(HandlersTest, ConvertJob) {
    // 予備 is 0x97 0x5C 0x94 0xF5: its 0x5C is no separator and no escape.
    dir_.Write("mob_jp.txt", "ALPHA=\x96\xBC\x91\x4F\r\nSPARE=\x97\x5C\x94\xF5\r\n");
    dir_.Write("stat.txt", "1,ALPHA,Name,Name,5\r\n2,OTHER,Thing,3\r\n");
    view_.texts[Control::mob_jp_stat_db] = InApp("stat.txt");
    form_.Run(Handler::Button2Click);
    EXPECT_BYTES(test::ReadBytes(InApp("mob_jp_stat_db.txt")),
                 "1,ALPHA,\"\x96\xBC\x91\x4F\",\"\x96\xBC\x91\x4F\",5\r\n2,OTHER,\"Thing\",3\r\n");
    EXPECT_BYTES(test::ReadBytes(InApp("Error.txt")),
                 test::ErrorTxt("2,OTHER,\"Thing\"\r\n", "SPARE=\x97\x5C\x94\xF5\r\n"));
    ExpectInformation("完了いたしました。");
}

// The state of the check box and the findings that the report must then hold: ticked gives the
// bare names, unticked the whole records.
struct SurveyRow {
    const char* name;
    bool ticked;
    const char* findings;
};
void PrintTo(const SurveyRow& row, std::ostream* os) { *os << row.name; }

class SurveyJob : public HandlersTest, public ::testing::WithParamInterface<SurveyRow> {};

TEST_P(SurveyJob, WritesTheReportOfTheCheckBoxsMode) {
    const SurveyRow& row = GetParam();
    dir_.Write("mob_stat_db.txt", "0,HEADER,Head\r\n1,PORING,Poring\r\n");
    for (const std::string_view name : test::kDatabaseFileNames)
        dir_.Write("db/" + std::string(name), "");
    dir_.Write("db/mob_drop_db.txt", "PHANTOM\r\nPORING,1\r\nGHOST,2\r\nghost,3\r\n");

    view_.fileAnswers = {InApp("mob_stat_db.txt")};
    view_.folderAnswers = {dir_ / "db"};
    form_.Run(Handler::EllipsesEdit1ButtonClick);
    form_.Run(Handler::EllipsesEdit2ButtonClick);
    EXPECT_EQ(view_.texts[Control::EllipsesEdit2], dir_ / "db/");
    view_.checked = row.ticked;

    form_.Run(Handler::Button4Click);
    EXPECT_BYTES(test::ReadBytes(InApp("mobReport.txt")),
                 test::ReportBlock("mob_drop_db.txt", row.findings));
    EXPECT_FALSE(test::ReadFile(InApp("mob_jp_chk.txt")));
    ExpectInformation("mobReport.txtが作成されました。");
}

INSTANTIATE_TEST_SUITE_P(Form, SurveyJob,
                         ::testing::Values(SurveyRow{"short_report", true, "GHOST\r\n"},
                                           SurveyRow{"full_report", false,
                                                     "GHOST,2\r\nghost,3\r\n"}),
                         test::RowName());

// One way for a job to fail. A row spoils the good set-up in one place, by a field's text, a
// folder in the way of an output, or a removed input, and names the box and the files that must
// follow.
struct FailedJobRow {
    const char* name;
    Handler button;
    Control field;                     // Control::Form: no field changed
    std::string fieldText;             // %1: the program folder
    std::string takenByFolder;         // a name in the program folder, for this run only
    std::string missing;               // an input removed for this run only
    std::string shown;                 // %1: the program folder
    std::vector<std::string> changed;  // names in the program folder that the failed run changed
};
void PrintTo(const FailedJobRow& row, std::ostream* os) { *os << row.name; }

// The failure box's text for a file that can't be opened, with the system's reason inside and the
// dot already added. The "%1" is left in for InPlace, as the scratch folder isn't known when the
// table is built.
std::string Open(const std::string& name, const std::string& reason) {
    return "ファイル \"%1" + name + "\". " + reason + " は開けません.";
}
// For an output whose name is taken by a folder, the one way in which these rows keep a file from
// being written.
std::string Create(const std::string& name) {
    return "ファイル \"%1" + name + "\". Is a directory を作成できません.";
}
// Ends in a bracket, so the failure box adds no dot here, unlike the two messages above.
std::string Index(int index) {
    return "リストのインデックスが範囲を超えています (" + std::to_string(index) + ")";
}
const std::string kNoFile = "No such file or directory";
const std::string kCheckList = "mob_jp_chk.txt";
// No path field has this id, so it can mark the rows that leave all fields good.
constexpr Control kNoField = Control::Form;

const FailedJobRow kFailedJobs[] = {
    {"list_prompt_still_in_the_field",
     Handler::Button1Click,
     Control::mob_jp,
     kFilePrompt,
     "",
     "",
     Open(kFilePrompt, kNoFile),
     {}},
    {"list_record_too_short",
     Handler::Button1Click,
     Control::mob_jp,
     "%1in/short.txt",
     "",
     "",
     Index(2),
     {}},
    {"list_a_folder_instead_of_a_file",
     Handler::Button1Click,
     Control::mob_jp,
     "%1db",
     "",
     "",
     Open("db", "Is a directory"),
     {}},
    {"list_its_file_name_taken_by_a_folder",
     Handler::Button1Click,
     kNoField,
     "",
     "mob_jp.txt",
     "",
     Create("mob_jp.txt"),
     {}},
    {"convert_prompt_still_in_the_field",
     Handler::Button2Click,
     Control::mob_jp_stat_db,
     kFilePrompt,
     "",
     "",
     Open(kFilePrompt, kNoFile),
     {}},
    {"convert_no_name_list_in_the_program_folder",
     Handler::Button2Click,
     kNoField,
     "",
     "",
     "mob_jp.txt",
     Open("mob_jp.txt", kNoFile),
     {}},
    {"convert_record_too_short",
     Handler::Button2Click,
     Control::mob_jp_stat_db,
     "%1in/short.txt",
     "",
     "",
     Index(2),
     {}},
    {"convert_a_FIFO_instead_of_a_file",
     Handler::Button2Click,
     Control::mob_jp_stat_db,
     "%1in/pipe",
     "",
     "",
     Open("in/pipe", "Not a regular file"),
     {}},
    {"convert_first_file_name_taken_by_a_folder",
     Handler::Button2Click,
     kNoField,
     "",
     "mob_jp_stat_db.txt",
     "",
     Create("mob_jp_stat_db.txt"),
     {}},
    {"convert_second_file_name_taken_by_a_folder",
     Handler::Button2Click,
     kNoField,
     "",
     "Error.txt",
     "",
     Create("Error.txt"),
     {"mob_jp_stat_db.txt"}},
    {"survey_stat_database_prompt_still_in_the_field",
     Handler::Button4Click,
     Control::EllipsesEdit1,
     kStatDbPrompt,
     "",
     "",
     Open(kStatDbPrompt, kNoFile),
     {}},
    {"survey_stat_database_record_too_short",
     Handler::Button4Click,
     Control::EllipsesEdit1,
     "%1in/short.txt",
     "",
     "",
     Index(2),
     {}},
    {"survey_check_list_name_taken_by_a_folder",
     Handler::Button4Click,
     kNoField,
     "",
     kCheckList,
     "",
     Create(kCheckList),
     {}},
    {"survey_folder_prompt_still_in_the_field",
     Handler::Button4Click,
     Control::EllipsesEdit2,
     kFolderPrompt,
     "",
     "",
     Open(kFolderPrompt + "/mob_drop_db.txt", kNoFile),
     {kCheckList}},
    {"survey_database_folder_that_is_missing",
     Handler::Button4Click,
     Control::EllipsesEdit2,
     "%1nodb",
     "",
     "",
     Open("nodb/mob_drop_db.txt", kNoFile),
     {kCheckList}},
    {"survey_a_file_instead_of_the_database_folder",
     Handler::Button4Click,
     Control::EllipsesEdit2,
     "%1in/stat.txt/",
     "",
     "",
     Open("in/stat.txt/mob_drop_db.txt", "Not a directory"),
     {kCheckList}},
    {"survey_database_record_too_short",
     Handler::Button4Click,
     Control::EllipsesEdit2,
     "%1baddb/",
     "",
     "",
     Index(1),
     {kCheckList}},
    {"survey_report_name_taken_by_a_folder",
     Handler::Button4Click,
     kNoField,
     "",
     "mobReport.txt",
     "",
     Create("mobReport.txt"),
     {kCheckList}},
};

// The names directly in the program folder whose entries differ between two snapshots.
std::vector<std::string> ChangedNames(const test::Files& before, const test::Files& after) {
    std::vector<std::string> changed;
    // Cuts a path at its first slash, so a change deep in a folder counts under the folder's name.
    // Without a slash, find gives npos and substr keeps the whole name.
    const auto top = [](const std::string& path) { return path.substr(0, path.find('/')); };
    // This pass finds files that are gone or have other bytes; the one after it finds files that
    // are new.
    for (const auto& [path, bytes] : before) {
        const auto it = after.find(path);
        if (it == after.end() || it->second != bytes) changed.push_back(top(path));
    }
    for (const auto& [path, bytes] : after)
        if (!before.count(path)) changed.push_back(top(path));
    // unique drops equal neighbours and no others, so the sort must come first. Expected lists
    // have to be in this order too, where capitals precede small letters: Error.txt before
    // mob_jp_stat_db.txt.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

// Each row is a test of its own, with a fresh scratch folder, so a file left by one failure can't
// reach the next row.
class FailedJob : public HandlersTest, public ::testing::WithParamInterface<FailedJobRow> {};

// A failed job shows its message by the "." rule and leaves the window as it
// was; of the program folder only the files that the job had written before
// the failure change, and no temporary file is left. Pressing the same button
// again with good inputs then runs the job to its end.
TEST_P(FailedJob, ShowsItsFailureAndTheJobRunsAgain) {
    const FailedJobRow& row = GetParam();
    WriteJobInputs();
    SetGoodPaths();
    if (row.field != kNoField) view_.texts[row.field] = InPlace(row.fieldText, dir_.Folder());
    if (!row.takenByFolder.empty()) {
        dir_.Remove(row.takenByFolder);
        dir_.MakeFolder(row.takenByFolder);
    }
    if (!row.missing.empty()) dir_.Remove(row.missing);
    const auto texts = view_.texts;
    const test::Files before = dir_.Snapshot();

    form_.Run(row.button);
    ASSERT_EQ(view_.failures.size(), 1U);
    EXPECT_EQ(view_.failures[0].title, kTitle);
    EXPECT_EQ(view_.failures[0].text, InPlace(row.shown, dir_.Folder()));
    EXPECT_TRUE(view_.information.empty());
    EXPECT_EQ(view_.texts, texts);
    EXPECT_EQ(form_.AppDir, dir_.Folder());
    EXPECT_EQ(ChangedNames(before, dir_.Snapshot()), row.changed);

    view_.failures.clear();
    if (!row.takenByFolder.empty()) dir_.Remove(row.takenByFolder);
    WriteJobInputs();
    SetGoodPaths();
    form_.Run(row.button);
    ExpectInformation(ClosingMessage(row.button));
    EXPECT_FALSE(test::ReadFile(InApp(kCheckList)));
}

INSTANTIATE_TEST_SUITE_P(Form, FailedJob, ::testing::ValuesIn(kFailedJobs), test::RowName());

struct DatabaseFolderRow {
    const char* name;
    std::string typed;   // %1: the program folder, which is also the current folder
    std::string failed;  // the failure shown, %1 as above; empty: the report is written
};
void PrintTo(const DatabaseFolderRow& row, std::ostream* os) { *os << row.name; }

class DatabaseFolderField : public HandlersTest,
                            public ::testing::WithParamInterface<DatabaseFolderRow> {};

// A folder typed or pasted into the field gets the separator that the
// survey needs when it lacks one, and surveys the same files as the folder
// dialog's choice; an empty field names no folder and does not become the root.
TEST_P(DatabaseFolderField, TypedWithOrWithoutItsSeparator) {
    const DatabaseFolderRow& row = GetParam();
    WriteJobInputs();
    SetGoodPaths();
    view_.folderAnswers = {dir_ / "db"};
    form_.Run(Handler::EllipsesEdit2ButtonClick);
    form_.Run(Handler::Button4Click);
    ExpectInformation(ClosingMessage(Handler::Button4Click));
    const auto chosenReport = test::ReadBytes(InApp("mobReport.txt"));
    dir_.Remove("mobReport.txt");
    view_.information.clear();

    view_.texts[Control::EllipsesEdit2] = InPlace(row.typed, dir_.Folder());
    form_.Run(Handler::Button4Click);
    EXPECT_EQ(view_.texts[Control::EllipsesEdit2], InPlace(row.typed, dir_.Folder()));
    if (row.failed.empty()) {
        ExpectInformation(ClosingMessage(Handler::Button4Click));
        EXPECT_BYTES(test::ReadBytes(InApp("mobReport.txt")), chosenReport);
    } else {
        ASSERT_EQ(view_.failures.size(), 1U);
        EXPECT_EQ(view_.failures[0].text, InPlace(row.failed, dir_.Folder()));
        EXPECT_FALSE(test::ReadFile(InApp("mobReport.txt")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Form, DatabaseFolderField,
    ::testing::Values(DatabaseFolderRow{"with_its_separator", "%1db/", ""},
                      DatabaseFolderRow{"without_its_separator", "%1db", ""},
                      DatabaseFolderRow{"relative_without_its_separator", "db", ""},
                      DatabaseFolderRow{"relative_with_its_separator", "db/", ""},
                      DatabaseFolderRow{"two_separators", "%1db//", ""},
                      DatabaseFolderRow{"empty", "", Open("mob_drop_db.txt", kNoFile)}),
    test::RowName());

struct HugePathRow {
    const char* name;
    Control field;
    Handler button;
    const char* suffix;  // what the job appends to the field's text
};
void PrintTo(const HugePathRow& row, std::ostream* os) { *os << row.name; }

// `count` characters of "aΩｱ表" in turn from the `first`th on: 1 to 3 bytes
// of UTF-8, 1 or 2 in code page 932.
std::string HugeStream(std::size_t first, std::size_t count) {
    const char* const characters[] = {"a", "\xCE\xA9", "\xEF\xBD\xB1", "\xE8\xA1\xA8"};
    std::string text;
    for (std::size_t i = first; i < first + count; ++i) text += characters[i % 4];
    return text;
}

std::size_t Characters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

class HugePath : public HandlersTest, public ::testing::WithParamInterface<HugePathRow> {};

// Ten megabytes pasted into a path field: the job fails at once, and the box
// shows the message's first 499 and last 500 characters with "…" between,
// cut inside the path; the field keeps the whole text.
TEST_P(HugePath, FailureBoxShowsTheMessageCutInTheMiddle) {
    const HugePathRow& row = GetParam();
    WriteJobInputs();
    SetGoodPaths();
    constexpr std::size_t kStreamLength = 4'660'000;  // 10.5 MB of UTF-8
    const std::string start = dir_.Folder() + "huge";
    view_.texts[row.field] = start + HugeStream(0, kStreamLength);
    const auto texts = view_.texts;

    form_.Run(row.button);
    ASSERT_EQ(view_.failures.size(), 1U);
    const std::string opening = "ファイル \"" + start;
    const std::string closing = std::string(row.suffix) + "\". File name too long は開けません.";
    const std::size_t tail = 500 - Characters(closing);
    const std::string shown = opening + HugeStream(0, 499 - Characters(opening)) + "…" +
                              HugeStream(kStreamLength - tail, tail) + closing;
    EXPECT_EQ(Characters(view_.failures[0].text), 1000U);
    EXPECT_BYTES(view_.failures[0].text, shown);
    EXPECT_TRUE(view_.information.empty());
    EXPECT_EQ(view_.texts, texts);
}

INSTANTIATE_TEST_SUITE_P(Form, HugePath,
                         ::testing::Values(HugePathRow{"mob_jp", Control::mob_jp,
                                                       Handler::Button1Click, ""},
                                           HugePathRow{"mob_jp_stat_db", Control::mob_jp_stat_db,
                                                       Handler::Button2Click, ""},
                                           HugePathRow{"EllipsesEdit1", Control::EllipsesEdit1,
                                                       Handler::Button4Click, ""},
                                           HugePathRow{"EllipsesEdit2", Control::EllipsesEdit2,
                                                       Handler::Button4Click, "/mob_drop_db.txt"}),
                         test::RowName());

// A job's button and the names in the program folder that its first run adds or changes, in sorted
// order.
struct RunTwiceRow {
    const char* name;
    Handler button;
    std::vector<std::string> written;
};
void PrintTo(const RunTwiceRow& row, std::ostream* os) { *os << row.name; }

class JobRunTwice : public HandlersTest, public ::testing::WithParamInterface<RunTwiceRow> {};

// A job run twice in a row writes the same files, byte for byte.
TEST_P(JobRunTwice, WritesTheSameFiles) {
    const RunTwiceRow& row = GetParam();
    WriteJobInputs();
    SetGoodPaths();
    // Taken with the inputs in place, so that they don't count as written by the job. The list job
    // replaces the mob_jp.txt that was among them, which is why that name still shows up as
    // changed.
    const test::Files before = dir_.Snapshot();
    form_.Run(row.button);
    const test::Files first = dir_.Snapshot();
    form_.Run(row.button);
    const test::Files second = dir_.Snapshot();

    // The survey's row lists mobReport.txt alone: its check list is gone again by the time of the
    // snapshot.
    EXPECT_EQ(ChangedNames(before, first), row.written);
    // Guards the comparison below, which two empty files would also pass.
    for (const std::string& name : row.written) EXPECT_NE(first.at(name), "") << name;
    EXPECT_FILES(first, second);
    EXPECT_TRUE(view_.failures.empty());
    // The closing message must come once for each run, so the second run may not end in silence.
    ASSERT_EQ(view_.information.size(), 2U);
    EXPECT_EQ(view_.information[0].text, ClosingMessage(row.button));
    EXPECT_EQ(view_.information[1].text, ClosingMessage(row.button));
}

INSTANTIATE_TEST_SUITE_P(
    Form, JobRunTwice,
    ::testing::Values(RunTwiceRow{"list", Handler::Button1Click, {"mob_jp.txt"}},
                      RunTwiceRow{
                          "convert", Handler::Button2Click, {"Error.txt", "mob_jp_stat_db.txt"}},
                      RunTwiceRow{"survey", Handler::Button4Click, {"mobReport.txt"}}),
    test::RowName());

// A path field and its dialog. The flag folder picks which of the view's two answer lists the
// script goes into; answer and text differ for the folder field, which gains its separator.
struct FailedDialogRow {
    const char* name;
    Handler handler;
    Control field;
    bool folder;
    std::string answer;
    std::string text;
};
void PrintTo(const FailedDialogRow& row, std::ostream* os) { *os << row.name; }

class FailedDialog : public HandlersTest, public ::testing::WithParamInterface<FailedDialogRow> {};

// A dialog that fails as it opens shows the failure box and changes nothing;
// the same path field's dialog then works as before.
TEST_P(FailedDialog, ChangesNothingAndTheDialogWorksOn) {
    const FailedDialogRow& row = GetParam();
    const std::string prompt = view_.texts[row.field];
    // The fake view resets this flag as it throws, so the first opening fails and the second gets
    // its answer.
    view_.failNextDialog = true;
    form_.Run(row.handler);
    ASSERT_EQ(view_.failures.size(), 1U);
    EXPECT_EQ(view_.failures[0].title, kTitle);
    // The view throws std::bad_alloc, so this is the message for memory that ran out, with the dot
    // that the box adds.
    EXPECT_EQ(view_.failures[0].text, "メモリが不足しています.");
    EXPECT_EQ(view_.texts[row.field], prompt);

    (row.folder ? view_.folderAnswers : view_.fileAnswers) = {row.answer};
    form_.Run(row.handler);
    EXPECT_EQ(view_.texts[row.field], row.text);
    // Still the one box from the first opening: the second added none.
    EXPECT_EQ(view_.failures.size(), 1U);
    EXPECT_TRUE(view_.information.empty());
    if (row.folder) {
        // The failed opening counts as well, since the view keeps the request before it throws;
        // index 1 is the one that was answered.
        ASSERT_EQ(view_.folderRequests.size(), 2U);
        EXPECT_EQ(view_.folderRequests[1].selectedFolder, dir_.Folder());
    } else {
        // The failure left the dialog's preset as it was.
        ASSERT_EQ(view_.fileRequests.size(), 2U);
        // Comparing with the first request spares the rows a column for the preset, which differs
        // between the dialogs.
        EXPECT_EQ(view_.fileRequests[1].fileName, view_.fileRequests[0].fileName);
        EXPECT_EQ(view_.fileRequests[1].initialDir, dir_.Folder());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Form, FailedDialog,
    ::testing::Values(FailedDialogRow{"mob_jp", Handler::mob_jpButtonClick, Control::mob_jp, false,
                                      "/data/a.txt", "/data/a.txt"},
                      FailedDialogRow{"mob_jp_stat_db", Handler::mob_jp_stat_dbButtonClick,
                                      Control::mob_jp_stat_db, false, "/data/b.txt", "/data/b.txt"},
                      FailedDialogRow{"EllipsesEdit1", Handler::EllipsesEdit1ButtonClick,
                                      Control::EllipsesEdit1, false, "/data/c.txt", "/data/c.txt"},
                      FailedDialogRow{"EllipsesEdit2", Handler::EllipsesEdit2ButtonClick,
                                      Control::EllipsesEdit2, true, "/data/db", "/data/db/"}),
    test::RowName());

// A job whose program folder another job of ours holds: the window shows its
// waiting box (after about a second) and asks it again and again. Given up,
// the job ends with its own failure and has changed no file; when the other
// job lets go meanwhile, the job runs as usual. Either way the box goes.
struct WaitingRow {
    std::string name;
    Handler button;
    bool givesUp;
    std::vector<std::string> written;  // when it runs
};
void PrintTo(const WaitingRow& row, std::ostream* os) { *os << row.name; }

class JobWaits : public HandlersTest, public ::testing::WithParamInterface<WaitingRow> {};

TEST_P(JobWaits, ShowsTheWaitingBoxAndTheUserMayGiveUp) {
    const WaitingRow& row = GetParam();
    WriteJobInputs();
    SetGoodPaths();
    auto held = std::make_unique<platform::FolderLock>(form_.AppDir, NoJobEvents());
    ASSERT_TRUE(held->Held());
    const test::Files before = dir_.Snapshot();
    view_.whileWaiting = [&](int asked) {
        if (row.givesUp) return asked == 3;
        if (asked == 3) held.reset();
        return false;
    };
    form_.Run(row.button);

    ASSERT_EQ(view_.waiting.size(), 1U);
    EXPECT_EQ(view_.waiting[0].title, kTitle);
    EXPECT_EQ(view_.waiting[0].text, "フォルダ \"" + form_.AppDir +
                                         "\" では別の処理が実行中です。終わるのを待っています。");
    EXPECT_EQ(view_.waitingHidden, 1);
    EXPECT_GE(view_.waitingAsked, 3);
    if (row.givesUp) {
        EXPECT_EQ(view_.waitingAsked, 3);
        EXPECT_TRUE(view_.information.empty());
        ASSERT_EQ(view_.failures.size(), 1U);
        EXPECT_EQ(view_.failures[0].text,
                  "別の処理が終わるのを待たずに中止しました。ファイルは変更されていません.");
        EXPECT_FILES(before, dir_.Snapshot());
        return;
    }
    test::Files lockFree = before;
    lockFree.erase(std::string(platform::kLockFileName));
    EXPECT_EQ(ChangedNames(lockFree, dir_.Snapshot()), row.written);
    EXPECT_TRUE(view_.failures.empty());
    ASSERT_EQ(view_.information.size(), row.button == Handler::SpeedButton1Click ? 0U : 1U);
}

std::vector<WaitingRow> WaitingRows() {
    const WaitingRow jobs[] = {
        {"list", Handler::Button1Click, false, {"mob_jp.txt"}},
        {"convert", Handler::Button2Click, false, {"Error.txt", "mob_jp_stat_db.txt"}},
        {"checkList", Handler::SpeedButton1Click, false, {"mob_jp_chk.txt"}},
        {"survey", Handler::Button4Click, false, {"mobReport.txt"}},
    };
    std::vector<WaitingRow> rows;
    for (const WaitingRow& job : jobs) {
        for (const bool givesUp : {true, false}) {
            WaitingRow row = job;
            row.givesUp = givesUp;
            row.name = job.name + (givesUp ? "_GivenUp" : "_LetGo");
            rows.push_back(row);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Form, JobWaits, ::testing::ValuesIn(WaitingRows()), test::RowName());

}  // namespace
}  // namespace mobconv::form
