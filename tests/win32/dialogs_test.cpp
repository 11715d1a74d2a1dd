// The dialogs as the window opens them: what each path field asks for, the
// settings that GetOpenFileNameW and SHBrowseForFolderW get, one real
// open-file dialog answered by a timer, and a folder the shell can't parse.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form/failure_display.h"
#include "app/form/handlers.h"
#include "app/win32/dialogs.h"
#include "records/errors.h"
#include "records/platform/cp932.h"
#include "records/platform/wide_text_win32.h"
#include "tests/support/rows.h"
#include "window_fixture.h"

namespace mobconv::test {
namespace {

using form::Control;
using form::Handler;

// One path field and the file name its dialog offers until a path has been chosen; an empty preset
// offers none.
struct ChooserRow {
    const char* name;
    Control field;
    const char* preset;
};
// GoogleTest finds PrintTo by argument-dependent lookup and then shows the row's name in messages
// instead of the struct's raw bytes.
void PrintTo(const ChooserRow& row, std::ostream* os) { *os << row.name; }

class FileChooser : public WindowTest, public ::testing::WithParamInterface<ChooserRow> {};

// Each opening starts in the program folder with both filter entries, the
// second selected, and the preset name; a confirmed path goes into the
// field and is the next opening's preset; cancelling changes nothing.
TEST_P(FileChooser, AsksWithTheDesignedSettings) {
    const ChooserRow& row = GetParam();
    const std::string prompt = ControlText(Handle(row.field));
    // 表 is 0x95 0x5C in code page 932; the second byte equals "\", so code that takes it for a
    // separator would spoil this path.
    const std::string chosen = dir_.Folder() + "表\\mob.txt";
    // The first opening is cancelled and the second confirmed; the third finds no answer left,
    // which FakeDialogs treats as cancelling too.
    dialogs_.fileAnswers = {std::nullopt, chosen};
    ::SetFocus(Handle(row.field));
    Pump();
    ::SendMessageW(Ellipsis(row.field), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(ControlText(Handle(row.field)), prompt);
    PressKey(VK_RETURN, true);
    EXPECT_EQ(ControlText(Handle(row.field)), chosen);
    PressKey(VK_RETURN, true);
    EXPECT_EQ(ControlText(Handle(row.field)), chosen);

    // The loop below indexes three requests, so a different count has to end the test here.
    ASSERT_EQ(dialogs_.fileRequests.size(), 3U);
    const std::vector<form::FilterEntry> filters{{"*.*", "*.*"}, {"*.txt", "*.txt"}};
    // For EllipsesEdit1 these are "mob_stat_db.txt" twice, because the first opening was
    // cancelled, and then the chosen path.
    const std::string presets[] = {row.preset, row.preset, chosen};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialogs_.fileRequests[i].initialDir, dir_.Folder());
        EXPECT_EQ(dialogs_.fileRequests[i].filters, filters);
        // The index counts from 1, so 2 selects "*.txt".
        EXPECT_EQ(dialogs_.fileRequests[i].filterIndex, 2);
        EXPECT_EQ(dialogs_.fileRequests[i].fileName, presets[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FileChooser,
    ::testing::Values(ChooserRow{"mob_jp", Control::mob_jp, ""},
                      ChooserRow{"mob_jp_stat_db", Control::mob_jp_stat_db, ""},
                      ChooserRow{"EllipsesEdit1", Control::EllipsesEdit1, "mob_stat_db.txt"}),
    RowName());

// A dialog answer and the field's text after it. No answer means cancelled; an empty `text` stands
// for the prompt, which must still be in the field.
struct FolderRow {
    const char* name;
    std::optional<std::string> answer;
    std::string text;
};
void PrintTo(const FolderRow& row, std::ostream* os) { *os << row.name; }

class FolderChooser : public WindowTest, public ::testing::WithParamInterface<FolderRow> {};

TEST_P(FolderChooser, AppendsTheSeparator) {
    const FolderRow& row = GetParam();
    dialogs_.folderAnswers = {row.answer};
    ::SetFocus(Handle(Control::EllipsesEdit2));
    Pump();
    PressKey(VK_RETURN, true);
    const std::string text = row.text.empty()
                                 ? "・・・を押してdatabaseフォルダを指定をして下さい(要クリック)"
                                 : row.text;
    EXPECT_EQ(ControlText(Handle(Control::EllipsesEdit2)), text);
    ASSERT_EQ(dialogs_.folderRequests.size(), 1U);
    EXPECT_EQ(dialogs_.folderRequests[0].selectedFolder, dir_.Folder());
    EXPECT_EQ(dialogs_.folderRequests[0].instruction, "database");
}

// The separator is added without a look at the end of the path: "D:\" gets a second one, and an
// empty path becomes a lone "\". Only cancelling leaves the field alone.
INSTANTIATE_TEST_SUITE_P(Dialogs, FolderChooser,
                         ::testing::Values(FolderRow{"folder", "D:\\data\\db", "D:\\data\\db\\"},
                                           FolderRow{"drive_root", "D:\\", "D:\\\\"},
                                           FolderRow{"no_file_system_path", "", "\\"},
                                           FolderRow{"cancelled", std::nullopt, ""}),
                         RowName());

TEST(OpenFileSettings, AsGetOpenFileNameTakesThem) {
    win32::OpenFileSettings settings;
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    win32::SetUpOpenFile(settings, owner,
                         form::FileChoice{"C:\\Tools\\", "mob_stat_db.txt",
                                          form::FilterEntries("*.*|*.*|*.txt|*.txt"), 2});
    const OPENFILENAMEW& dialog = settings.dialog;
    EXPECT_EQ(dialog.lStructSize, sizeof(OPENFILENAMEW));
    EXPECT_EQ(dialog.hwndOwner, owner);
    // Pairs of text and pattern, each ending in NUL, and one more NUL at the end.
    const wchar_t expected[] = L"*.*\0*.*\0*.txt\0*.txt\0";
    const std::size_t length = sizeof expected / sizeof expected[0];
    EXPECT_EQ(std::wstring(dialog.lpstrFilter, length), std::wstring(expected, length));
    EXPECT_EQ(dialog.nFilterIndex, 2U);
    EXPECT_EQ(std::wstring(dialog.lpstrInitialDir), L"C:\\Tools\\");
    EXPECT_EQ(std::wstring(dialog.lpstrFile), L"mob_stat_db.txt");
    EXPECT_GE(dialog.nMaxFile, 32768U);
    EXPECT_EQ(dialog.Flags, static_cast<DWORD>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                                               OFN_NOCHANGEDIR));
    EXPECT_EQ(dialog.lpstrTitle, nullptr);
}

TEST(FolderSettings, AsSHBrowseForFolderTakesThem) {
    win32::FolderSettings settings;
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    win32::SetUpFolder(settings, owner, form::FolderChoice{"C:\\Tools\\", "database"});
    const BROWSEINFOW& dialog = settings.dialog;
    EXPECT_EQ(dialog.hwndOwner, owner);
    EXPECT_EQ(dialog.pidlRoot, nullptr);
    EXPECT_EQ(std::wstring(dialog.lpszTitle), L"database");
    EXPECT_EQ(dialog.ulFlags, static_cast<UINT>(BIF_RETURNONLYFSDIRS));
    EXPECT_NE(dialog.lpfn, nullptr);
    // BROWSEINFOW has no member for the folder selected at the start. The callback has to select
    // it, and lParam is what hands it the path.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(dialog.lParam)), L"C:\\Tools\\");
    EXPECT_NE(dialog.pszDisplayName, nullptr);
}

TEST(MessageBoxes, ErrorIconOnlyOnTheFailureBox) {
    EXPECT_EQ(win32::kFailureBox, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(win32::kInformationBox, static_cast<UINT>(MB_OK));
}

// What the timer found in the real dialog, and what it answers.
struct DialogScript {
    std::wstring answer;  // empty: cancel
    bool found = false;
    // Counts from 0, unlike nFilterIndex; -1 is also what the combo box gives when nothing is
    // selected.
    int filterSelected = -1;
    std::wstring shownName;
};
// A timer callback gets no pointer of the caller's, so the script reaches it through this global.
// It points to a local of the running test and is set only while that test's dialog may be open.
DialogScript* script = nullptr;

// Stores the thread's first visible window of class #32770, the class of standard dialogs, and
// returns FALSE to end the enumeration. A dialog that exists but isn't shown yet is passed over.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && ::IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The file name field may be an edit control or a combo box. For a plain "ComboBox" its Edit child
// is taken, since that holds the text; a control of another class is returned as it is, and
// nullptr means that neither id exists.
HWND NameField(HWND dialog) {
    for (const int id : {edt1, cmb13}) {
        HWND field = ::GetDlgItem(dialog, id);
        if (field == nullptr) continue;
        wchar_t name[16] = {};
        ::GetClassNameW(field, name, 16);
        if (std::wstring(name) == L"ComboBox") {
            HWND edit = ::FindWindowExW(field, nullptr, L"Edit", nullptr);
            if (edit != nullptr) return edit;
        }
        return field;
    }
    return nullptr;
}

// Runs from the dialog's own message loop, because the test itself is blocked inside ChooseFile.
// It reads what the dialog shows first and answers last, as the answer closes it.
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // Not open yet: the timer stays alive and tries again at its next tick. Once the dialog is
    // found the timer is killed, so it is answered only once.
    if (dialog == nullptr) return;
    ::KillTimer(nullptr, timer);
    script->found = true;
    script->filterSelected =
        static_cast<int>(::SendDlgItemMessageW(dialog, cmb1, CB_GETCURSEL, 0, 0));
    const HWND name = NameField(dialog);
    if (name != nullptr) {
        wchar_t shown[MAX_PATH] = {};
        ::GetWindowTextW(name, shown, MAX_PATH);
        script->shownName = shown;
    }
    // The command is posted, not sent, so that this callback returns before the dialog handles it
    // and closes.
    if (script->answer.empty()) {
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    ::SetWindowTextW(name, script->answer.c_str());
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

struct RealDialogRow {
    const char* name;
    bool confirm;
};
void PrintTo(const RealDialogRow& row, std::ostream* os) { *os << row.name; }

class RealOpenFileDialog : public WindowTest,
                           public ::testing::WithParamInterface<RealDialogRow> {};

// The process's current folder, without a trailing separator.
std::wstring CurrentFolder() {
    std::wstring folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// The system's own dialog, opened by the real one, with a timer as its user.
// It opens in a folder other than the current one and leaves the current
// folder where it was, whether a file there was confirmed or not, so a
// relative path typed afterwards still means the same file.
TEST_P(RealOpenFileDialog, OpensWithItsSettingsAndGivesTheFullPath) {
    dir_.Write("browsed\\pick.txt", "x");
    dir_.MakeFolder("started");
    const std::string chosen = dir_.Folder() + "browsed\\pick.txt";
    const std::wstring before = CurrentFolder();
    const std::wstring started = platform::Widen(dir_.Folder() + "started");
    ASSERT_TRUE(::SetCurrentDirectoryW(started.c_str()));
    DialogScript answer;
    answer.answer = GetParam().confirm ? platform::Widen(chosen) : std::wstring();
    script = &answer;
    ::SetTimer(nullptr, 0, 100, AnswerDialog);
    win32::Win32Dialogs dialogs;
    const auto result =
        dialogs.ChooseFile(Main(), form::FileChoice{dir_.Folder() + "browsed\\", "mob_stat_db.txt",
                                                    form::FilterEntries("*.*|*.*|*.txt|*.txt"), 2});
    script = nullptr;
    const std::wstring after = CurrentFolder();
    ::SetCurrentDirectoryW(before.c_str());
    EXPECT_EQ(platform::Narrow(after), platform::Narrow(started));
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(answer.filterSelected, 1);
    EXPECT_EQ(answer.shownName, L"mob_stat_db.txt");
    if (GetParam().confirm) {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, chosen);
    } else {
        EXPECT_FALSE(result.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, RealOpenFileDialog,
                         ::testing::Values(RealDialogRow{"confirmed", true},
                                           RealDialogRow{"cancelled", false}),
                         RowName());

// Where the real failure box was when the timer found it.
RECT* boxSeen = nullptr;

void CALLBACK MeasureBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) return;
    ::KillTimer(nullptr, timer);
    ::GetWindowRect(box, boxSeen);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// The system's failure box with the longest text that a box shows (a path of
// megabytes, cut) lies within the screen: a path of double-byte characters,
// and one of letters without a place to break a line.
TEST_F(WindowTest, RealFailureBoxOfTheLongestTextFitsTheScreen) {
    for (const std::string_view character : {std::string_view("\x95\x5C"), std::string_view("x")}) {
        std::string path;
        for (int i = 0; i < 1'000'000; ++i) path += character;
        const std::string text =
            form::FailureBoxText("\x83t\x83@\x83\x43\x83\x8B \"" + path + "\"");
        RECT box{};
        boxSeen = &box;
        ::SetTimer(nullptr, 0, 100, MeasureBox);
        win32::Win32Dialogs dialogs;
        dialogs.ShowFailure(Main(), kTitle, text);
        boxSeen = nullptr;
        SCOPED_TRACE(character);
        ASSERT_GT(box.right, box.left);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, ::GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(box.bottom, ::GetSystemMetrics(SM_CYSCREEN));
    }
}

// What the timer found in the real folder dialog before it pressed OK.
struct FolderDialogSeen {
    bool found = false;
    std::wstring instruction;
    std::wstring selected;
};
// Serves AnswerFolderDialog as `script` serves AnswerDialog, with the same limits on its lifetime.
FolderDialogSeen* folderSeen = nullptr;

// Keeps the text of a Static control only if it is the expected one, so a missing or different
// instruction leaves the member empty and fails the test's comparison. TRUE continues the
// enumeration through the other children.
BOOL CALLBACK FindInstruction(HWND child, LPARAM seen) {
    wchar_t name[16] = {};
    ::GetClassNameW(child, name, 16);
    wchar_t text[64] = {};
    ::GetWindowTextW(child, text, 64);
    if (std::wstring(name) == L"Static" && std::wstring(text) == L"database")
        reinterpret_cast<FolderDialogSeen*>(seen)->instruction = text;
    return TRUE;
}

// Waits for the dialog by returning early until it is visible, then records the instruction and
// the selected tree item before posting OK.
void CALLBACK AnswerFolderDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    ::KillTimer(nullptr, timer);
    folderSeen->found = true;
    ::EnumChildWindows(dialog, FindInstruction, reinterpret_cast<LPARAM>(folderSeen));
    const HWND tree = ::FindWindowExW(dialog, nullptr, L"SysTreeView32", nullptr);
    // The caret item is the tree's selected one; its text is fetched below into the buffer that
    // `shown` points to.
    const auto item =
        reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    wchar_t text[MAX_PATH] = {};
    TVITEMW shown{};
    shown.mask = TVIF_TEXT;
    shown.hItem = item;
    shown.pszText = text;
    shown.cchTextMax = MAX_PATH;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&shown));
    folderSeen->selected = text;
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

// The shell's own folder browser opens with its instruction and the program
// folder selected; OK gives that folder's path without a trailing separator.
TEST_F(WindowTest, RealFolderDialogSelectsTheProgramFolder) {
    FolderDialogSeen seen;
    folderSeen = &seen;
    ::SetTimer(nullptr, 0, 100, AnswerFolderDialog);
    win32::Win32Dialogs dialogs;
    const auto result = dialogs.ChooseFolder(Main(), form::FolderChoice{dir_.Folder(), "database"});
    folderSeen = nullptr;
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.instruction, L"database");
    const std::string name = dir_.Path().substr(dir_.Path().rfind('\\') + 1);
    EXPECT_EQ(platform::Narrow(seen.selected), name);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, dir_.Path());
}

// A folder that the shell can't parse fails before the dialog opens, with
// the folder and the system's reason.
TEST_F(WindowTest, FolderTheShellCantParse) {
    win32::Win32Dialogs dialogs;
    const std::string folder = "Q:\\no such folder\\";
    try {
        dialogs.ChooseFolder(Main(), form::FolderChoice{folder, "database"});
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& failure) {
        const std::string shown = platform::Cp932ToUtf8(failure.Message());
        const std::string start = "フォルダ \"" + folder + "\". ";
        const std::string end = " は選択できません";
        EXPECT_EQ(shown.substr(0, start.size()), start) << shown;
        ASSERT_GE(shown.size(), start.size() + end.size()) << shown;
        EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << shown;
    }
}

}  // namespace
}  // namespace mobconv::test
