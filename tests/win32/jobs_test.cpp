// Each job run from its button of the real window, with its inputs in a
// scratch program folder: the outputs byte for byte and the closing message;
// and the hidden Button3's names.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

#include "app/form/handlers.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"
#include "records/platform/file_calls_win32.h"
#include "records/platform/folder_lock.h"
#include "records/platform/wide_text_win32.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/job_outputs.h"
#include "tests/support/rows.h"
#include "window_fixture.h"

namespace mobconv::test {
namespace {

using form::Control;

// Checks that a job ended with exactly one information box and no failure box. The front() call is
// safe to stream, since GoogleTest evaluates it only when the expectation fails and the list has
// an entry.
void ExpectOnlyInformation(const FakeDialogs& dialogs, const std::string& text) {
    EXPECT_TRUE(dialogs.failures.empty()) << dialogs.failures.front().text;
    // Leaves only this helper, not the calling test, and keeps the index below in range.
    ASSERT_EQ(dialogs.information.size(), 1U);
    EXPECT_EQ(dialogs.information[0].title, kTitle);
    EXPECT_EQ(dialogs.information[0].text, text);
}

TEST_F(WindowTest, NameListFromButton1) {
    // 名前 is 0x96 0xBC 0x91 0x4F.
    dir_.Write("in\\src.txt", "7,ALPHA,Name\r\n\r\n8,beta,\x96\xBC\x91\x4F\r\n9,alpha,Other\r\n");
    SetTextOf(Control::mob_jp, dir_.Folder() + "in\\src.txt");
    Click(Control::Button1);
    // ALPHA and alpha count as one name, written in lower case: row 9 replaces the "Name" of row 7
    // with "Other". The empty input line leaves no trace.
    EXPECT_BYTES(ReadBytes(dir_.Folder() + "mob_jp.txt"),
                 "alpha=Other\r\nbeta=\x96\xBC\x91\x4F\r\n");
    ExpectOnlyInformation(dialogs_, "mob_jp.txtが作成されました");
}

TEST_F(WindowTest, ConversionFromButton2) {
    // 予備 is 0x97 0x5C 0x94 0xF5: its 0x5C is no separator and no escape.
    dir_.Write("mob_jp.txt", "ALPHA=\x96\xBC\x91\x4F\r\nSPARE=\x97\x5C\x94\xF5\r\n");
    dir_.Write("in\\stat.txt", "1,ALPHA,Name,Name,5\r\n2,OTHER,Thing,3\r\n");
    SetTextOf(Control::mob_jp_stat_db, dir_.Folder() + "in\\stat.txt");
    Click(Control::Button2);
    EXPECT_BYTES(ReadBytes(dir_.Folder() + "mob_jp_stat_db.txt"),
                 "1,ALPHA,\"\x96\xBC\x91\x4F\",\"\x96\xBC\x91\x4F\",5\r\n2,OTHER,\"Thing\",3\r\n");
    EXPECT_BYTES(ReadBytes(dir_.Folder() + "Error.txt"),
                 ErrorTxt("2,OTHER,\"Thing\"\r\n", "SPARE=\x97\x5C\x94\xF5\r\n"));
    ExpectOnlyInformation(dialogs_, "完了いたしました。");
}

struct SurveyRow {
    const char* name;
    bool ticked;
    const char* findings;
    const char* typed = nullptr;  // typed into the folder field after the dialog, in db
};
void PrintTo(const SurveyRow& row, std::ostream* os) { *os << row.name; }

class SurveyFromButton4 : public WindowTest, public ::testing::WithParamInterface<SurveyRow> {};

// The folder comes from the folder dialog, so it ends in "\", or is typed
// over it with or without a separator; the check box chooses the report.
TEST_P(SurveyFromButton4, WritesTheReportOfTheCheckBoxsMode) {
    const SurveyRow& row = GetParam();
    dir_.Write("in\\mob_stat_db.txt", "0,HEADER,Head\r\n1,PORING,Poring\r\n");
    for (const std::string_view name : test::kDatabaseFileNames)
        dir_.Write("db\\" + std::string(name), "");
    dir_.Write("db\\mob_drop_db.txt", "PHANTOM\r\nPORING,1\r\nGHOST,2\r\nghost,3\r\n");
    dialogs_.folderAnswers = {dir_.Folder() + "db"};
    ::SendMessageW(Ellipsis(Control::EllipsesEdit2), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(ControlText(Handle(Control::EllipsesEdit2)), dir_.Folder() + "db\\");
    if (row.typed != nullptr) SetTextOf(Control::EllipsesEdit2, dir_.Folder() + row.typed);
    SetTextOf(Control::EllipsesEdit1, dir_.Folder() + "in\\mob_stat_db.txt");
    if (!row.ticked) ::SendMessageW(Handle(Control::scopeCheckBox), BM_CLICK, 0, 0);

    Click(Control::Button4);
    EXPECT_BYTES(ReadBytes(dir_.Folder() + "mobReport.txt"),
                 ReportBlock("mob_drop_db.txt", row.findings));
    EXPECT_FALSE(ReadFile(dir_.Folder() + "mob_jp_chk.txt"));
    ExpectOnlyInformation(dialogs_, "mobReport.txtが作成されました。");
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, SurveyFromButton4,
    ::testing::Values(SurveyRow{"short_report", true, "GHOST\r\n"},
                      SurveyRow{"full_report", false, "GHOST,2\r\nghost,3\r\n"},
                      SurveyRow{"typed_without_its_separator", true, "GHOST\r\n", "db"},
                      SurveyRow{"typed_with_a_slash", true, "GHOST\r\n", "db/"}),
    RowName());

// A job that fails shows the failure box and leaves the window working.
TEST_F(WindowTest, FailedJobShowsItsFailure) {
    // No input has been named yet, so the job fails when it opens its file.
    Click(Control::Button1);
    ASSERT_EQ(dialogs_.failures.size(), 1U);
    EXPECT_EQ(dialogs_.failures[0].title, kTitle);
    const std::string& text = dialogs_.failures[0].text;
    const std::string start = "ファイル \"";
    const std::string end = " は開けません.";
    // Keeps the subtraction below from wrapping around; the path between the two ends isn't
    // compared.
    ASSERT_GE(text.size(), start.size() + end.size()) << text;
    EXPECT_EQ(text.substr(0, start.size()), start) << text;
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
    EXPECT_TRUE(dialogs_.information.empty());
    // The same button then has to succeed with a real input, which shows that the failure left
    // nothing blocked.
    dir_.Write("src.txt", "7,ALPHA,Name\r\n");
    SetTextOf(Control::mob_jp, dir_.Folder() + "src.txt");
    Click(Control::Button1);
    EXPECT_EQ(dialogs_.information.size(), 1U);
}

// While alive, the longest path that the file seam hands the system to make
// full, to open or to look at, in UTF-16 units.
class PathsGiven {
  public:
    PathsGiven() : before_(platform::Calls()) {
        longest_ = 0;
        platform::FileCalls calls = before_;
        calls.getFullPathName = [](LPCWSTR path, DWORD size, LPWSTR into, LPWSTR* name) {
            Seen(path);
            return ::GetFullPathNameW(path, size, into, name);
        };
        calls.createFile = [](LPCWSTR path, DWORD access, DWORD share,
                              LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                              HANDLE model) {
            Seen(path);
            return ::CreateFileW(path, access, share, security, disposition, flags, model);
        };
        calls.getFileAttributes = [](LPCWSTR path) {
            Seen(path);
            return ::GetFileAttributesW(path);
        };
        platform::SetFileCalls(calls);
    }
    ~PathsGiven() { platform::SetFileCalls(before_); }
    PathsGiven(const PathsGiven&) = delete;
    PathsGiven& operator=(const PathsGiven&) = delete;

    std::size_t Longest() const { return longest_; }

  private:
    static void Seen(LPCWSTR path) { longest_ = std::max(longest_, std::wcslen(path)); }

    static inline std::size_t longest_ = 0;
    platform::FileCalls before_;
};

// Ten megabytes pasted into a path field: no file on Windows has so long a
// name, so the job fails at once with the system's own failure for it,
// without handing the path to the system (each call a pass over ten
// megabytes). The failure box shows the message cut in the middle of the
// path, 1000 characters in all, and the field keeps the whole text.
TEST_F(WindowTest, HugePathInAField) {
    std::string huge = dir_.Folder();
    for (int i = 0; i < 3'500'000; ++i) huge += "表";
    SetTextOf(Control::mob_jp, huge);
    {
        const PathsGiven given;
        Click(Control::Button1);
        EXPECT_LE(given.Longest(), platform::kLongestSystemPath);
    }
    ASSERT_EQ(dialogs_.failures.size(), 1U);
    const std::wstring shown = platform::Widen(dialogs_.failures[0].text);
    EXPECT_EQ(shown.size(), 1000U);
    const std::wstring start = L"ファイル \"" + platform::Widen(dir_.Folder()) + L"表";
    EXPECT_EQ(shown.substr(0, start.size()), start);
    EXPECT_EQ(shown.substr(499, 1), L"…");
    EXPECT_EQ(shown.substr(500, 10), std::wstring(10, L'表'));
    const std::wstring end = L"表\". " +
                             platform::Widen(platform::Cp932ToUtf8(
                                 TrimSystemText(fs::SystemErrorText(ERROR_FILENAME_EXCED_RANGE)))) +
                             L" は開けません.";
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
    EXPECT_EQ(ControlText(Handle(Control::mob_jp)), huge);
}

TEST_F(WindowTest, HiddenButton3SetsFixedNames) {
    Click(Control::Button3);
    EXPECT_EQ(ControlText(Handle(Control::mob_jp)), "vup-0195.txt");
    EXPECT_EQ(ControlText(Handle(Control::mob_jp_stat_db)), "mob_stat_db.txt");
    EXPECT_EQ(ControlText(Handle(Control::EllipsesEdit1)), "mob_jp_stat_db.txt");
    // Ends in "\", as a folder taken from the dialog does.
    EXPECT_EQ(ControlText(Handle(Control::EllipsesEdit2)), "database\\");
}

// A job whose program folder another job holds: the waiting box over the
// disabled window, with its one button; the button, Escape and the box's
// close give up (the failure box, no file written), the other job's letting
// go lets the job run. A thread timer, which the box's message pump runs,
// plays the user.
struct WaitingRow {
    const char* name;
    const char* answer;  // "button", "escape", "close" or "let go"
};
void PrintTo(const WaitingRow& row, std::ostream* os) { *os << row.name; }

class WaitingBoxTest : public WindowTest, public ::testing::WithParamInterface<WaitingRow> {
  protected:
    struct Seen {
        bool shown = false;
        bool ownerEnabled = true;
        std::string text;
        std::string button;
    };
    static WaitingBoxTest* current;
    std::unique_ptr<platform::FolderLock> held_;
    Seen seen_;

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { current->Answer(); }

    void Answer() {
        const win32::WaitingBox& box = window_->Waiting();
        if (seen_.shown || box.Handle() == nullptr || !::IsWindowVisible(box.Handle())) return;
        seen_.shown = true;
        seen_.ownerEnabled = ::IsWindowEnabled(Main()) != 0;
        seen_.text = ControlText(box.Label());
        seen_.button = ControlText(box.Button());
        const std::string answer = GetParam().answer;
        if (answer == "button") {
            ::PostMessageW(box.Button(), BM_CLICK, 0, 0);
        } else if (answer == "escape") {
            ::PostMessageW(box.Button(), WM_KEYDOWN, VK_ESCAPE, 0);
        } else if (answer == "close") {
            ::PostMessageW(box.Handle(), WM_CLOSE, 0, 0);
        } else {
            held_.reset();
        }
    }
};
WaitingBoxTest* WaitingBoxTest::current = nullptr;

TEST_P(WaitingBoxTest, ShowsThatTheJobWaitsAndTheUserMayGiveUp) {
    const std::string answer = GetParam().answer;
    dir_.Write("in\\src.txt", "7,ALPHA,Name\r\n");
    SetTextOf(Control::mob_jp, dir_.Folder() + "in\\src.txt");
    held_ = std::make_unique<platform::FolderLock>(window_->Form().AppDir, NoJobEvents());
    ASSERT_TRUE(held_->Held());
    current = this;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, OnTimer);
    Click(Control::Button1);
    ::KillTimer(nullptr, timer);
    current = nullptr;

    ASSERT_TRUE(seen_.shown);
    EXPECT_FALSE(seen_.ownerEnabled);
    EXPECT_EQ(seen_.text, "フォルダ \"" + window_->Form().AppDir +
                              "\" では別の処理が実行中です。終わるのを待っています。");
    EXPECT_EQ(seen_.button, "待たずに中止");
    EXPECT_EQ(window_->Waiting().Handle(), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(Main()));
    if (answer == "let go") {
        EXPECT_BYTES(ReadBytes(dir_.Folder() + "mob_jp.txt"), "ALPHA=Name\r\n");
        ExpectOnlyInformation(dialogs_, "mob_jp.txtが作成されました");
        return;
    }
    EXPECT_TRUE(dialogs_.information.empty());
    ASSERT_EQ(dialogs_.failures.size(), 1U);
    EXPECT_EQ(dialogs_.failures[0].text,
              "別の処理が終わるのを待たずに中止しました。ファイルは変更されていません.");
    EXPECT_FALSE(ReadFile(dir_.Folder() + "mob_jp.txt").has_value());
}

INSTANTIATE_TEST_SUITE_P(Window, WaitingBoxTest,
                         ::testing::Values(WaitingRow{"Button", "button"},
                                           WaitingRow{"Escape", "escape"},
                                           WaitingRow{"Close", "close"},
                                           WaitingRow{"LetGo", "let go"}),
                         RowName());

}  // namespace
}  // namespace mobconv::test
