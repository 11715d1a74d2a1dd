// The form description: the orders and places that the views derive from it,
// and the dialogs' settings as the handlers start them.
#include "app/form/description.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace mobconv::form {
namespace {

// Copies the names into strings, so that a whole order compares with a list of literals and a
// mismatch prints names instead of enum values.
std::vector<std::string> Names(const std::vector<Control>& controls) {
    std::vector<std::string> names;
    for (const Control control : controls) names.emplace_back(Describe(control).name);
    return names;
}

TEST(FormDescription, EveryControlOnceWithAUniqueName) {
    std::set<Control> ids;
    std::set<std::string_view> names;
    for (const ControlDescription& control : kControls) {
        ids.insert(control.id);
        names.insert(control.name);
        // Compares addresses, not contents: Describe has to return a reference to the entry in
        // kControls itself. Of two entries with the same id, at least one would fail here.
        EXPECT_EQ(&Describe(control.id), &control) << control.name;
    }
    // A set drops duplicates, so the sizes agree only while no id, and below no name, occurs
    // twice.
    EXPECT_EQ(ids.size(), kControls.size());
    EXPECT_EQ(names.size(), kControls.size());
}

// In the survey's group the folder field comes first, although it lies below
// the stat database field; the hidden Button3 is in the order, for a view to skip.
TEST(FormDescription, TabOrderAcrossTheWindow) {
    // The comparison is exact, so labels, group boxes and speed buttons must stay out of the tab
    // order.
    const std::vector<std::string> expected{"mob_jp",         "Button1",       "Button3",
                                            "mob_jp_stat_db", "Button2",       "EllipsesEdit2",
                                            "Button4",        "EllipsesEdit1", "scopeCheckBox"};
    EXPECT_EQ(Names(TabOrder()), expected);
}

TEST(FormDescription, CreationOrderPutsEachParentBeforeItsChildren) {
    // Each group box stands directly before the controls created inside it; a view that builds in
    // this order finds the parent already there.
    const std::vector<std::string> expected{
        "GroupBox1",     "mob_jp",         "Button1",       "Label2",       "Button3",
        "GroupBox2",     "mob_jp_stat_db", "Button2",       "Label1",       "Label3",
        "Label4",        "GroupBox3",      "EllipsesEdit2", "Button4",      "EllipsesEdit1",
        "scopeCheckBox", "Label5",         "Label7",        "SpeedButton1", "SpeedButton2"};
    EXPECT_EQ(Names(CreationOrder()), expected);
}

struct PlaceRow {
    const char* name;
    Control control;
    Place inWindow;
};

TEST(FormDescription, PlacesInTheWindowAddTheGroupsOrigin) {
    // Stored places are relative to the parent, and sizes pass through unchanged. GroupBox3 has
    // its corner at 8, 208, so a control stored at 352, 24 inside it lands at 360, 232, as Button4
    // does.
    const PlaceRow rows[] = {
        {"group box", Control::GroupBox3, {8, 208, 473, 137}},
        {"on the window", Control::Button3, {384, 80, 75, 25}},
        {"in the first group", Control::mob_jp, {24, 32, 321, 20}},
        {"in the second group", Control::Label4, {24, 176, 359, 12}},
        {"two rows high", Control::Button4, {360, 232, 105, 41}},
        {"check box", Control::scopeCheckBox, {24, 312, 233, 17}},
    };
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PlaceInWindow(row.control), row.inWindow);
    }
}

TEST(FormDescription, EveryControlLiesInsideItsParent) {
    for (const ControlDescription& control : kControls) {
        SCOPED_TRACE(std::string(control.name));
        const Place place = control.place;
        // The parent Control::Form stands for the window itself, whose limits are the client area
        // in kWindow; any other parent gives its own size.
        const int width = control.parent == Control::Form ? kWindow.clientWidth
                                                          : Describe(control.parent).place.width;
        const int height = control.parent == Control::Form ? kWindow.clientHeight
                                                           : Describe(control.parent).place.height;
        // Touching the parent's edge is allowed: left 8 with width 473 needs a parent at least 481
        // wide.
        EXPECT_LE(place.left + place.width, width);
        EXPECT_LE(place.top + place.height, height);
    }
}

struct FilterRow {
    const char* name;
    const char* filter;
    std::vector<FilterEntry> entries;
};

TEST(FormDescription, FilterEntries) {
    // Texts and patterns alternate between the bars, while a semicolon stays within its pattern.
    // "A|*.a|odd" splits into three pieces, and the third has no pattern to pair with.
    const FilterRow rows[] = {
        {"the dialogs' filter", "*.*|*.*|*.txt|*.txt", {{"*.*", "*.*"}, {"*.txt", "*.txt"}}},
        {"several patterns", "Texts|*.txt;*.csv", {{"Texts", "*.txt;*.csv"}}},
        {"text without pattern dropped", "A|*.a|odd", {{"A", "*.a"}}},
        {"empty", "", {}},
    };
    for (const FilterRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FilterEntries(row.filter), row.entries);
    }
}

TEST(FormDescription, EveryPathFieldHasItsDialog) {
    // Starts with the folder field because its dialog is described apart from kOpenDialogs.
    std::set<Control> withDialog{kFolderDialog.field};
    for (const OpenDialogDescription& dialog : kOpenDialogs) {
        const std::string_view name = Describe(dialog.field).name;
        withDialog.insert(dialog.field);
        EXPECT_EQ(&OpenDialogOf(dialog.field), &dialog) << name;
        EXPECT_NE(Describe(dialog.field).handler, Handler::None) << name;
        EXPECT_EQ(Describe(dialog.field).kind, ControlKind::PathField) << name;
    }
    EXPECT_EQ(Describe(kFolderDialog.field).kind, ControlKind::FolderField);
    EXPECT_NE(Describe(kFolderDialog.field).handler, Handler::None);
    EXPECT_THROW(OpenDialogOf(Control::Button1), std::out_of_range);
    // The folder field is a path field too, yet OpenDialogOf throws for it, so code that serves
    // both kinds has to tell them apart first.
    EXPECT_THROW(OpenDialogOf(kFolderDialog.field), std::out_of_range);
    std::set<Control> pathFields;
    for (const ControlDescription& control : kControls)
        if (IsPathField(control.kind)) pathFields.insert(control.id);
    // Equality checks both directions: a path field without a dialog fails, and so does a dialog
    // whose field IsPathField rejects.
    EXPECT_EQ(withDialog, pathFields);
}

}  // namespace
}  // namespace mobconv::form
