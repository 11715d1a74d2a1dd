// The real Win32 window: its frame, every control's class, text, place and
// visibility, the tab order, the path fields' "…" button and keys, their
// look and their drops, and the program folder of the show event.
#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/form/handlers.h"
#include "app/form/title.h"
#include "records/platform/wide_text_win32.h"
#include "tests/support/rows.h"
#include "window_fixture.h"

namespace mobconv::test {
namespace {

using form::Control;

std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return platform::Narrow(name);
}

// A control's place in the window's client area.
RECT PlaceOf(HWND control, HWND window) {
    // GetWindowRect answers in screen coordinates. The RECT is then mapped as two points, its top
    // left and bottom right corners: with the client area starting at screen (200, 140), a control
    // at (224, 172) comes out at (24, 32).
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

LONG_PTR StyleOf(HWND window) { return ::GetWindowLongPtrW(window, GWL_STYLE); }

SIZE TextExtent(HWND control) {
    const std::wstring text = platform::Widen(ControlText(control));
    HDC context = ::GetDC(control);
    const HGDIOBJ previous =
        ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(context, previous);
    ::ReleaseDC(control, context);
    return size;
}

TEST_F(WindowTest, DialogFrameAtItsDesignedPlace) {
    EXPECT_EQ(ClassOf(Main()), "TForm1");
    EXPECT_EQ(ControlText(Main()), "英語版モンスタのデータを日本語化するコンバーター");
    RECT client{};
    ::GetClientRect(Main(), &client);
    EXPECT_EQ(client.right, 486);
    EXPECT_EQ(client.bottom, 346);
    RECT frame{};
    ::GetWindowRect(Main(), &frame);
    EXPECT_EQ(frame.left, 192);
    EXPECT_EQ(frame.top, 111);
    const LONG_PTR style = StyleOf(Main());
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(::GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
    // Every control in the window's font, "ＭＳ Ｐゴシック" at 12 pixels.
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Handle(Control::Label1), WM_GETFONT, 0, 0)),
                 sizeof font, &font);
    EXPECT_EQ(platform::Narrow(font.lfFaceName), "ＭＳ Ｐゴシック");
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
}

// The taskbar's entry is a window of the title that owns the main window:
// visible but of no size, unowned, no tool window, with a minimise box for
// the taskbar; the main window, owned, has no entry of its own.
TEST_F(WindowTest, TaskbarEntryReadsTheTitle) {
    const HWND owner = ::GetWindow(Main(), GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner, window_->Owner());
    EXPECT_EQ(ControlText(owner), kTitle);
    EXPECT_TRUE(::IsWindowVisible(owner));
    EXPECT_EQ(::GetWindow(owner, GW_OWNER), nullptr);
    RECT frame{};
    ::GetWindowRect(owner, &frame);
    EXPECT_EQ(frame.right - frame.left, 0);
    EXPECT_EQ(frame.bottom - frame.top, 0);
    EXPECT_EQ(StyleOf(owner) & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(::GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(::GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_EQ(::GetActiveWindow(), Main());
}

// Minimising the entry hides the main window; restoring it shows it again,
// and activating the entry (Alt+Tab, a click on it) activates the main
// window with the focus where it was.
TEST_F(WindowTest, TaskbarEntryMinimisesRestoresAndActivates) {
    const HWND owner = window_->Owner();
    ::SetFocus(Handle(Control::Button2));
    Pump();
    // What the taskbar sends on a click on the entry of the active program.
    ::SendMessageW(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_TRUE(::IsIconic(owner));
    EXPECT_FALSE(::IsWindowVisible(Main()));
    ::SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(Main()));
    ::SetActiveWindow(owner);
    Pump();
    EXPECT_EQ(::GetActiveWindow(), Main());
    EXPECT_EQ(::GetFocus(), Handle(Control::Button2));
}

// Closing the entry from the taskbar closes the main window.
TEST_F(WindowTest, ClosingTheTaskbarEntryClosesTheWindow) {
    const HWND main = Main();
    ::SendMessageW(window_->Owner(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(Main(), nullptr);
}

// One expected control. The kind also steers the test: it picks the style check, and with the
// class it decides whether the size is compared with the row or with the measured text.
struct ControlRow {
    const char* name;
    Control control;
    const char* className;
    LONG_PTR kind;  // the style bits that make the kind of control
    const char* text;
    RECT place;  // in the window's client area; a label's size is its text's
    bool visible;
};
// Lets a failure name the row instead of dumping its bytes.
void PrintTo(const ControlRow& row, std::ostream* os) { *os << row.name; }

// The starting text of both mob_jp and mob_jp_stat_db.
const char kFilePrompt[] = "・・・を押してファイル名の指定をして下さい(要クリック)";

// Places are left, top, right, bottom, not width and height: Button1 at {360, 32, 465, 52} is 105
// by 20. Labels carry zeros for right and bottom, which the test doesn't read.
const ControlRow kControlRows[] = {
    {"GroupBox1",
     Control::GroupBox1,
     "Button",
     BS_GROUPBOX,
     "日本語化する為のリストの作成",
     {8, 8, 481, 81},
     true},
    {"Label2",
     Control::Label2,
     "Static",
     SS_LEFT,
     "■mob_jp.txtが作成されます",
     {24, 56, 0, 0},
     true},
    {"mob_jp", Control::mob_jp, "Edit", ES_AUTOHSCROLL, kFilePrompt, {24, 32, 345, 52}, true},
    {"Button1",
     Control::Button1,
     "Button",
     BS_PUSHBUTTON,
     "リストの作成",
     {360, 32, 465, 52},
     true},
    {"Button3", Control::Button3, "Button", BS_PUSHBUTTON, "Button3", {384, 80, 459, 105}, false},
    {"GroupBox2",
     Control::GroupBox2,
     "Button",
     BS_GROUPBOX,
     "英語版リストを日本語化へ",
     {8, 96, 481, 201},
     true},
    {"Label1",
     Control::Label1,
     "Static",
     SS_LEFT,
     "■正常な動作をするにはmob_jp.txtが必要です。",
     {24, 144, 0, 0},
     true},
    {"Label3",
     Control::Label3,
     "Static",
     SS_LEFT,
     "■変換が成功するとmob_jp_stat_db.txtが作成されます。",
     {24, 160, 0, 0},
     true},
    {"Label4",
     Control::Label4,
     "Static",
     SS_LEFT,
     "■Error.txtについては、書かれている項目の個所は変換されていません",
     {24, 176, 0, 0},
     true},
    {"mob_jp_stat_db",
     Control::mob_jp_stat_db,
     "Edit",
     ES_AUTOHSCROLL,
     kFilePrompt,
     {24, 120, 345, 140},
     true},
    {"Button2", Control::Button2, "Button", BS_PUSHBUTTON, "日本語化", {360, 120, 465, 140}, true},
    {"GroupBox3",
     Control::GroupBox3,
     "Button",
     BS_GROUPBOX,
     "モンスター定義の調査",
     {8, 208, 481, 345},
     true},
    {"Label5",
     Control::Label5,
     "Static",
     SS_LEFT,
     "■正常な動作をするにはmob_jp_stat_db.txtが必要です。",
     {24, 280, 0, 0},
     true},
    {"Label7",
     Control::Label7,
     "Static",
     SS_LEFT,
     "■報告結果はmobReport.txtに作成されます。",
     {24, 296, 0, 0},
     true},
    {"SpeedButton1",
     Control::SpeedButton1,
     "Button",
     BS_PUSHBUTTON,
     "",
     {408, 280, 431, 302},
     false},
    {"SpeedButton2",
     Control::SpeedButton2,
     "Button",
     BS_PUSHBUTTON,
     "",
     {440, 280, 463, 302},
     false},
    {"EllipsesEdit2",
     Control::EllipsesEdit2,
     "Edit",
     ES_AUTOHSCROLL,
     "・・・を押してdatabaseフォルダを指定をして下さい(要クリック)",
     {24, 256, 345, 276},
     true},
    {"Button4",
     Control::Button4,
     "Button",
     BS_PUSHBUTTON,
     "レポート作成",
     {360, 232, 465, 273},
     true},
    {"EllipsesEdit1",
     Control::EllipsesEdit1,
     "Edit",
     ES_AUTOHSCROLL,
     "・・・を押してmob_stat_db.txtを指定をして下さい(要クリック)",
     {24, 232, 345, 252},
     true},
    {"scopeCheckBox",
     Control::scopeCheckBox,
     "Button",
     BS_AUTOCHECKBOX,
     "簡易レポートモード",
     {24, 312, 257, 329},
     true},
};

// Each row gets its own freshly built and shown window.
class Controls : public WindowTest, public ::testing::WithParamInterface<ControlRow> {};

TEST_P(Controls, ClassTextPlaceAndVisibility) {
    const ControlRow& row = GetParam();
    const HWND control = Handle(row.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(::GetParent(control), Main());
    EXPECT_EQ(ClassOf(control), row.className);
    // SS_LEFT and BS_PUSHBUTTON are both 0, so push buttons take the static mask too. SS_TYPEMASK
    // (0x1F) covers BS_TYPEMASK (0x0F), so a zero result still proves a push button.
    const LONG_PTR kindBits = row.kind == SS_LEFT ? SS_TYPEMASK : BS_TYPEMASK;
    // ES_AUTOHSCROLL is a single flag, not a value in a type field, so for edits only its presence
    // is checked.
    if (row.kind != ES_AUTOHSCROLL)
        EXPECT_EQ(StyleOf(control) & kindBits, row.kind);
    else
        EXPECT_NE(StyleOf(control) & ES_AUTOHSCROLL, 0);
    EXPECT_EQ(ControlText(control), row.text);
    const RECT place = PlaceOf(control, Main());
    EXPECT_EQ(place.left, row.place.left);
    EXPECT_EQ(place.top, row.place.top);
    // The kind alone can't tell a label from a push button, both being 0, so the class decides.
    if (row.kind == SS_LEFT && ClassOf(control) == "Static") {
        // As large as its text in the window's font, not as designed.
        const SIZE text = TextExtent(control);
        EXPECT_EQ(place.right - place.left, text.cx);
        EXPECT_EQ(place.bottom - place.top, text.cy);
    } else {
        EXPECT_EQ(place.right, row.place.right);
        EXPECT_EQ(place.bottom, row.place.bottom);
    }
    // IsWindowVisible also needs the parent to be visible, so this relies on set-up having shown
    // the window. Any nonzero result counts as true.
    EXPECT_EQ(::IsWindowVisible(control) != FALSE, row.visible);
}

INSTANTIATE_TEST_SUITE_P(Window, Controls, ::testing::ValuesIn(kControlRows), RowName());

// The tick is checked both through the system and through the window's own Checked. BM_CLICK is
// sent, not posted, so the automatic check box has already toggled when the last line asks.
TEST_F(WindowTest, CheckBoxStartsTicked) {
    EXPECT_EQ(::SendMessageW(Handle(Control::scopeCheckBox), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(window_->Checked(Control::scopeCheckBox));
    ::SendMessageW(Handle(Control::scopeCheckBox), BM_CLICK, 0, 0);
    EXPECT_FALSE(window_->Checked(Control::scopeCheckBox));
}

// Looks the handle up in the form's control table. A window outside it, such as a "…" button, gets
// the placeholder, which makes a failed comparison readable.
std::string NameOf(HWND control, const win32::FormWindow& window) {
    for (const form::ControlDescription& each : form::kControls)
        if (window.ControlHandle(each.id) == control) return std::string(each.name);
    return "<not a control>";
}

// The focus starts in mob_jp; Tab walks the designed order, skipping the
// hidden Button3, and comes back; Shift+Tab walks it backwards.
TEST_F(WindowTest, TabOrder) {
    EXPECT_EQ(NameOf(::GetFocus(), *window_), "mob_jp");
    // The order is not top to bottom: EllipsesEdit2, at height 256, comes before EllipsesEdit1, at
    // 232.
    const std::vector<std::string> expected{"Button1",       "mob_jp_stat_db", "Button2",
                                            "EllipsesEdit2", "Button4",        "EllipsesEdit1",
                                            "scopeCheckBox", "mob_jp"};
    std::vector<std::string> walked;
    HWND at = Handle(Control::mob_jp);
    // Each step starts from the control the last one found. Eight steps close the circle, so the
    // last name is mob_jp again.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // This only asks for the next tab stop; the focus stays where it is.
        at = ::GetNextDlgTabItem(Main(), at, FALSE);
        walked.push_back(NameOf(at, *window_));
    }
    EXPECT_EQ(walked, expected);
    // TRUE asks for the previous tab stop, which from mob_jp wraps round to the last one.
    EXPECT_EQ(NameOf(::GetNextDlgTabItem(Main(), Handle(Control::mob_jp), TRUE), *window_),
              "scopeCheckBox");
    // The walk above moved no focus, so a real Tab through the message loop must go from mob_jp to
    // Button1.
    PressKey(VK_TAB);
    EXPECT_EQ(NameOf(::GetFocus(), *window_), "Button1");
}

// The "…" button shows only while its field has the focus, at the field's
// right end, as wide as a scroll bar's arrow, and the text keeps clear of it.
TEST_F(WindowTest, EllipsisButtonShowsWithTheFocus) {
    const HWND field = Handle(Control::mob_jp);
    const HWND button = Ellipsis(Control::mob_jp);
    EXPECT_EQ(ControlText(button), "…");
    // The field's sibling, above it, covering the right end of its client area.
    EXPECT_EQ(::GetParent(button), Main());
    // GW_HWNDNEXT is the window just below in the stacking order. Were the field on top, it could
    // paint over its button.
    EXPECT_EQ(::GetWindow(button, GW_HWNDNEXT), field);
    EXPECT_TRUE(::IsWindowVisible(button));
    EXPECT_FALSE(::IsWindowVisible(Ellipsis(Control::mob_jp_stat_db)));
    RECT client{};
    ::GetClientRect(field, &client);
    ::MapWindowPoints(field, Main(), reinterpret_cast<POINT*>(&client), 2);
    const RECT place = PlaceOf(button, Main());
    // The same system metric gives the button's width and, below, the text margin, so the test
    // holds at other display settings.
    const int width = ::GetSystemMetrics(SM_CXHSCROLL);
    EXPECT_EQ(place.right, client.right);
    EXPECT_EQ(place.right - place.left, width);
    EXPECT_EQ(place.top, client.top);
    EXPECT_EQ(place.bottom, client.bottom);
    // The high word is the right margin, the low word the left.
    EXPECT_EQ(HIWORD(::SendMessageW(field, EM_GETMARGINS, 0, 0)), width);

    ::SetFocus(Handle(Control::Button1));
    Pump();
    EXPECT_FALSE(::IsWindowVisible(button));
    ::SetFocus(Handle(Control::mob_jp_stat_db));
    Pump();
    EXPECT_TRUE(::IsWindowVisible(Ellipsis(Control::mob_jp_stat_db)));
    EXPECT_FALSE(::IsWindowVisible(button));
}

// Getting the focus selects the whole text.
TEST_F(WindowTest, FocusSelectsTheWholeText) {
    const HWND field = Handle(Control::EllipsesEdit1);
    ::SetFocus(field);
    Pump();
    DWORD start = 1, end = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0U);
    EXPECT_EQ(end, platform::Widen(ControlText(field)).size());
}

// Ctrl+Enter raises the field's dialog; Enter alone and Esc go nowhere; Enter
// on a focused button presses it.
TEST_F(WindowTest, KeysInAPathField) {
    // The focus is still in mob_jp from the show, so these keys reach a path field.
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(dialogs_.fileRequests.empty());
    EXPECT_TRUE(dialogs_.information.empty());
    EXPECT_TRUE(dialogs_.failures.empty());
    PressKey(VK_RETURN, true);
    ASSERT_EQ(dialogs_.fileRequests.size(), 1U);
    // The dialog must belong to the main window, not to the field.
    EXPECT_EQ(dialogs_.owners.back(), Main());

    ::SetFocus(Handle(Control::Button1));
    Pump();
    // Button1's job reads a field that still holds its prompt text.
    PressKey(VK_RETURN);
    // The prompt is no file: the job fails, and says so.
    EXPECT_EQ(dialogs_.failures.size(), 1U);
}

// Sent to the handle directly, as Click takes only form controls. The button is visible because
// mob_jp has the focus from the start.
TEST_F(WindowTest, ClickOnTheEllipsisButtonRaisesTheDialog) {
    ::SendMessageW(Ellipsis(Control::mob_jp), BM_CLICK, 0, 0);
    Pump();
    ASSERT_EQ(dialogs_.fileRequests.size(), 1U);
    // The focus has to end up in the field, since the button shows only while the field has it.
    EXPECT_EQ(::GetFocus(), Handle(Control::mob_jp));
}

// No length limit, white whether focused or not.
TEST_F(WindowTest, PathFieldLook) {
    for (const Control field : {Control::mob_jp, Control::mob_jp_stat_db, Control::EllipsesEdit1,
                                Control::EllipsesEdit2}) {
        // Names the field, by its enum value, in any failure inside the loop.
        SCOPED_TRACE(static_cast<int>(field));
        // 0x7FFFFFFE is the highest limit a single-line edit control can have.
        EXPECT_GE(::SendMessageW(Handle(field), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
        // Edit controls ask their parent for colours with this message before painting. Sending it
        // with a memory context gets the same answer without drawing anything.
        HDC context = ::CreateCompatibleDC(nullptr);
        const auto brush = reinterpret_cast<HBRUSH>(
            ::SendMessageW(Main(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(context),
                           reinterpret_cast<LPARAM>(Handle(field))));
        // The background colour goes behind the letters and the brush fills the rest, so both must
        // be white or the field would look patchy.
        EXPECT_EQ(::GetBkColor(context), RGB(255, 255, 255));
        // Zeroed, thus black: if no brush came back, the comparison with white fails.
        LOGBRUSH colour{};
        ::GetObjectW(brush, sizeof colour, &colour);
        EXPECT_EQ(colour.lbColor, RGB(255, 255, 255));
        ::DeleteDC(context);
    }
    // Longer than the 32767 characters an edit control allows by default; all of it must come back
    // through the window's Text.
    const std::string longPath(40000, 'x');
    SetTextOf(Control::mob_jp, longPath);
    EXPECT_EQ(window_->Text(Control::mob_jp), longPath);
}

// An HDROP of one path, as the shell hands it over.
HDROP DropOf(const std::string& path) {
    const std::wstring wide = platform::Widen(path);
    const std::size_t size = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GHND, size);
    auto* files = static_cast<DROPFILES*>(::GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(files) + sizeof(DROPFILES));
    wide.copy(names, wide.size());
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// One drop onto one field; taken tells whether the field's text should become the dropped path.
struct DropRow {
    const char* name;
    Control field;
    const char* dropped;  // relative to the program folder; ends in "\" for a folder
    bool taken;
};
void PrintTo(const DropRow& row, std::ostream* os) { *os << row.name; }

class Drops : public WindowTest, public ::testing::WithParamInterface<DropRow> {};

// A file onto a file field, a folder (with its separator) onto the folder
// field; anything else leaves the text as it was.
TEST_P(Drops, TakeOnlyWhatTheFieldHolds) {
    const DropRow& row = GetParam();
    // Both the file and the folder exist for every row, so a refusal can't come from a missing
    // path.
    dir_.Write("in\\a.txt", "x");
    dir_.MakeFolder("db");
    const std::string before = ControlText(Handle(row.field));
    std::string path = dir_.Folder() + row.dropped;
    // The shell names a folder without a closing separator, so it is cut from the dropped path but
    // kept in the expected text: "db\" is dropped as "db" and must show as "db\".
    const bool folder = path.back() == '\\';
    if (folder) path.pop_back();
    ::SendMessageW(Handle(row.field), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(path)), 0);
    EXPECT_EQ(ControlText(Handle(row.field)), row.taken ? dir_.Folder() + row.dropped : before);
}

// Covers files and folders against both sorts of field, one accepted and one refused for each.
INSTANTIATE_TEST_SUITE_P(
    Window, Drops,
    ::testing::Values(DropRow{"file_on_a_file_field", Control::mob_jp, "in\\a.txt", true},
                      DropRow{"folder_on_a_file_field", Control::EllipsesEdit1, "db\\", false},
                      DropRow{"folder_on_the_folder_field", Control::EllipsesEdit2, "db\\", true},
                      DropRow{"file_on_the_folder_field", Control::EllipsesEdit2, "in\\a.txt",
                              false}),
    RowName());

TEST_F(WindowTest, ShowSetsTheProgramFolder) {
    EXPECT_EQ(window_->Form().AppDir, dir_.Folder());
    EXPECT_TRUE(dialogs_.failures.empty());
}

TEST_F(WindowTest, ShowWithoutProgramPathFails) {
    // Separate from the fixture's dialogs, so only this window's failures are counted, and
    // declared first so that it outlives the window using it.
    FakeDialogs dialogs;
    win32::FormWindow window(dialogs, [] { return std::string(); });
    window.Show(SW_SHOWNORMAL);
    // The pump takes messages for every window of the thread, so it serves this second window too.
    Pump();
    ASSERT_EQ(dialogs.failures.size(), 1U);
    // The title that set-up gave the application.
    EXPECT_EQ(dialogs.failures[0].title, kTitle);
    EXPECT_EQ(dialogs.failures[0].text, "プログラムのフォルダを取得できません.");
    // The failure is reported, yet the window still comes up.
    EXPECT_TRUE(::IsWindowVisible(window.Handle()));
}

}  // namespace
}  // namespace mobconv::test
