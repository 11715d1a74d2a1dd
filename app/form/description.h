// The main window as data: the window, every control with its place, text
// and tab order, and the dialogs' settings. Both views build their controls
// from these tables and from nothing else, so the two windows cannot drift
// apart.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "app/form/form_texts.h"

namespace mobconv::form {

// Every control, by its designer name. `Form` stands for the window itself,
// the parent of the group boxes and of the hidden Button3.
enum class Control {
    Form,
    GroupBox1,
    Label2,
    mob_jp,
    Button1,
    Button3,
    GroupBox2,
    Label1,
    Label3,
    Label4,
    mob_jp_stat_db,
    Button2,
    GroupBox3,
    Label5,
    Label7,
    SpeedButton1,
    SpeedButton2,
    EllipsesEdit2,
    Button4,
    EllipsesEdit1,
    scopeCheckBox,
};

enum class ControlKind { GroupBox, Label, PathField, FolderField, Button, SpeedButton, CheckBox };

// The event handlers, listed once: this list gives the enum here and the
// handlers' declarations and the dispatch in handlers.h/.cpp. A path field's
// handler is raised by its "…" button, a button's and a speed button's by a
// click.
#define MOBCONV_FORM_HANDLERS(X) \
    X(FormShow)                  \
    X(mob_jpButtonClick)         \
    X(mob_jp_stat_dbButtonClick) \
    X(EllipsesEdit1ButtonClick)  \
    X(EllipsesEdit2ButtonClick)  \
    X(Button1Click)              \
    X(Button2Click)              \
    X(Button3Click)              \
    X(Button4Click)              \
    X(SpeedButton1Click)         \
    X(SpeedButton2Click)

enum class Handler {
    None,
#define MOBCONV_HANDLER_ENUMERATOR(name) name,
    MOBCONV_FORM_HANDLERS(MOBCONV_HANDLER_ENUMERATOR)
#undef MOBCONV_HANDLER_ENUMERATOR
};

// What the fields that the handlers read are for, beside the form's own names.
namespace role {
inline constexpr Control nameSource = Control::mob_jp;              // the name list's source
inline constexpr Control statDbSource = Control::mob_jp_stat_db;    // the database to convert
inline constexpr Control checkListSource = Control::EllipsesEdit1;  // the check list's source
inline constexpr Control databaseFolder = Control::EllipsesEdit2;   // the folder to survey
inline constexpr Control shortReport = Control::scopeCheckBox;      // checked: the short report
}  // namespace role

// Pixels at 96 dots per inch, relative to the parent's client area.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Place&) const = default;
};

inline constexpr int kNoTab = -1;

struct ControlDescription {
    Control id;
    std::string_view name;
    ControlKind kind;
    Control parent;
    std::string_view text;  // caption or initial text, UTF-8
    int tab;                // the tab order within the parent, or kNoTab
    Place place;            // a label's size is that of its text in the design font
    bool visible = true;
    Handler handler = Handler::None;
    bool checked = false;  // a check box's initial state
};

namespace texts = window_texts;

// In the order in which the form description creates them, one control a
// row. The name is the form's own, which the views give as the control's
// object name; `role` above says what the fields are for.
// clang-format off
inline constexpr std::array<ControlDescription, 20> kControls{{
//   id                       name              kind                      parent              text                   tab     place               visible  handler                            checked
    {Control::GroupBox1,      "GroupBox1",      ControlKind::GroupBox,    Control::Form,      texts::kGroupBox1,     0,      {8, 8, 473, 73}},
    {Control::Label2,         "Label2",         ControlKind::Label,       Control::GroupBox1, texts::kLabel2,        kNoTab, {16, 48, 142, 12}},
    {Control::mob_jp,         "mob_jp",         ControlKind::PathField,   Control::GroupBox1, texts::kFilePrompt,    0,      {16, 24, 321, 20},  true,    Handler::mob_jpButtonClick},
    {Control::Button1,        "Button1",        ControlKind::Button,      Control::GroupBox1, texts::kButton1,       1,      {352, 24, 105, 20}, true,    Handler::Button1Click},
    {Control::Button3,        "Button3",        ControlKind::Button,      Control::Form,      texts::kButton3,       1,      {384, 80, 75, 25},  false,   Handler::Button3Click},
    {Control::GroupBox2,      "GroupBox2",      ControlKind::GroupBox,    Control::Form,      texts::kGroupBox2,     2,      {8, 96, 473, 105}},
    {Control::Label1,         "Label1",         ControlKind::Label,       Control::GroupBox2, texts::kLabel1,        kNoTab, {16, 48, 243, 12}},
    {Control::Label3,         "Label3",         ControlKind::Label,       Control::GroupBox2, texts::kLabel3,        kNoTab, {16, 64, 281, 12}},
    {Control::Label4,         "Label4",         ControlKind::Label,       Control::GroupBox2, texts::kLabel4,        kNoTab, {16, 80, 359, 12}},
    {Control::mob_jp_stat_db, "mob_jp_stat_db", ControlKind::PathField,   Control::GroupBox2, texts::kFilePrompt,    0,      {16, 24, 321, 20},  true,    Handler::mob_jp_stat_dbButtonClick},
    {Control::Button2,        "Button2",        ControlKind::Button,      Control::GroupBox2, texts::kButton2,       1,      {352, 24, 105, 20}, true,    Handler::Button2Click},
    {Control::GroupBox3,      "GroupBox3",      ControlKind::GroupBox,    Control::Form,      texts::kGroupBox3,     3,      {8, 208, 473, 137}},
    {Control::Label5,         "Label5",         ControlKind::Label,       Control::GroupBox3, texts::kLabel5,        kNoTab, {16, 72, 283, 12}},
    {Control::Label7,         "Label7",         ControlKind::Label,       Control::GroupBox3, texts::kLabel7,        kNoTab, {16, 88, 230, 12}},
    {Control::SpeedButton1,   "SpeedButton1",   ControlKind::SpeedButton, Control::GroupBox3, "",                    kNoTab, {400, 72, 23, 22},  false,   Handler::SpeedButton1Click},
    {Control::SpeedButton2,   "SpeedButton2",   ControlKind::SpeedButton, Control::GroupBox3, "",                    kNoTab, {432, 72, 23, 22},  false,   Handler::SpeedButton2Click},
    {Control::EllipsesEdit2,  "EllipsesEdit2",  ControlKind::FolderField, Control::GroupBox3, texts::kFolderPrompt,  0,      {16, 48, 321, 20},  true,    Handler::EllipsesEdit2ButtonClick},
    {Control::Button4,        "Button4",        ControlKind::Button,      Control::GroupBox3, texts::kButton4,       1,      {352, 24, 105, 41}, true,    Handler::Button4Click},
    {Control::EllipsesEdit1,  "EllipsesEdit1",  ControlKind::PathField,   Control::GroupBox3, texts::kStatDbPrompt,  2,      {16, 24, 321, 20},  true,    Handler::EllipsesEdit1ButtonClick},
    {Control::scopeCheckBox,  "scopeCheckBox",  ControlKind::CheckBox,    Control::GroupBox3, texts::kScopeCheckBox, 3,      {16, 104, 233, 17}, true,    Handler::None,                     true},
}};
// clang-format on

// The window itself.
struct WindowDescription {
    std::string_view name;     // the window class
    std::string_view caption;  // UTF-8
    int clientWidth;
    int clientHeight;
    int left;  // the designed place on the screen; the window is not centred
    int top;
    std::string_view fontFamily;
    std::array<std::string_view, 2> fontSubstitutes;  // where the family is missing
    int fontPixelSize;
    Handler onShow;
};

inline constexpr WindowDescription kWindow{
    "TForm1",
    texts::kFormCaption,
    486,
    346,
    192,
    111,
    texts::kFontFamily,
    {texts::kFontSubstitute1, texts::kFontSubstitute2},
    texts::kFontPixelSize,
    Handler::FormShow,
};

// The open-file dialog of a path field, which the field's button handler
// runs; TForm1 keeps one per field (mob_jpDialog, mob_jp_stat_dbDialog,
// import_mob_stat_dbDialog).
struct OpenDialogDescription {
    Control field;
    std::string_view filter;  // "text|pattern|text|pattern"
    int filterIndex;          // 1-based
    std::string_view fileName;
};

// clang-format off
inline constexpr std::array<OpenDialogDescription, 3> kOpenDialogs{{
//   field                    filter              filterIndex              fileName
    {Control::mob_jp,         texts::kOpenFilter, texts::kOpenFilterIndex, ""},
    {Control::mob_jp_stat_db, texts::kOpenFilter, texts::kOpenFilterIndex, ""},
    {Control::EllipsesEdit1,  texts::kOpenFilter, texts::kOpenFilterIndex, texts::kImportStatDbFileName},
}};
// clang-format on

// The open-file dialog of a path field; throws std::out_of_range for a
// control that has none.
const OpenDialogDescription& OpenDialogOf(Control field);

// The folder dialog (TForm1's SelectFolderDialog1) of the database folder
// field: the desktop as the tree's root, file-system folders only.
struct FolderDialogDescription {
    Control field;
    std::string_view title;  // the instruction above the tree
};

inline constexpr FolderDialogDescription kFolderDialog{role::databaseFolder,
                                                       texts::kFolderInstruction};

// The texts that the hidden Button3 puts into the four path fields, in this
// order; the folder gets the platform's separator appended.
struct FixedName {
    Control field;
    std::string_view name;
};

// clang-format off
inline constexpr std::array<FixedName, 4> kButton3Names{{
    {role::nameSource,      texts::kButton3SourceName},
    {role::statDbSource,    texts::kButton3StatDbName},
    {role::checkListSource, texts::kButton3CheckName},
    {role::databaseFolder,  texts::kButton3FolderName},
}};
// clang-format on

const ControlDescription& Describe(Control control);

// A control's row in kControls (kControls.size() for the window itself), so
// that a view can keep its controls in an array beside the table.
std::size_t IndexOf(Control control);

// The controls whose parent is `parent`, in description order.
std::vector<Control> ChildrenOf(Control parent);

// Every control, each parent before its children and siblings in their tab
// order (those without one after them, in description order): the order in
// which a view that knows only one level of children creates them.
std::vector<Control> CreationOrder();

// The controls that take the input focus, in the window's tab order; the
// hidden Button3 is among them, and a view skips it as it skips every hidden
// control.
std::vector<Control> TabOrder();

// A control's place relative to the window's client area.
Place PlaceInWindow(Control control);

bool IsPathField(ControlKind kind);

// One entry of an open-file dialog's filter.
struct FilterEntry {
    std::string_view text;
    std::string_view pattern;
    bool operator==(const FilterEntry&) const = default;
};

// The pairs of a "text|pattern|text|pattern" filter; a text without a pattern is dropped.
std::vector<FilterEntry> FilterEntries(std::string_view filter);

}  // namespace mobconv::form
