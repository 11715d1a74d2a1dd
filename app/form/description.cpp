/*
 * Answers questions about the constant tables in description.h by scanning them linearly and keeps
 * no state of its own. CreationOrder walks the parent links down from Form, sorting siblings at
 * each level, and TabOrder filters that walk, so the two orders agree. PlaceInWindow follows the
 * same links upwards.
 */
#include "app/form/description.h"

#include <algorithm>
#include <stdexcept>

namespace mobconv::form {

namespace {

std::vector<Control> SiblingsInTabOrder(Control parent) {
    std::vector<Control> siblings = ChildrenOf(parent);
    const auto key = [](Control c) {
        const int tab = Describe(c).tab;
        // kNoTab is -1 and would sort first; the table's size exceeds every tab number in it, so
        // such controls go last.
        return tab == kNoTab ? static_cast<int>(kControls.size()) : tab;
    };
    // Stability keeps controls with equal keys, such as a group's labels, in description order.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [&](Control a, Control b) { return key(a) < key(b); });
    return siblings;
}

void AppendInCreationOrder(Control parent, std::vector<Control>& out) {
    for (const Control child : SiblingsInTabOrder(parent)) {
        out.push_back(child);
        AppendInCreationOrder(child, out);
    }
}

}  // namespace

const ControlDescription& Describe(Control control) {
    const std::size_t index = IndexOf(control);
    // Control::Form has no row, so asking for it ends here too.
    if (index == kControls.size()) throw std::out_of_range("no such control");
    return kControls[index];
}

std::size_t IndexOf(Control control) {
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (kControls[i].id == control) return i;
    return kControls.size();
}

const OpenDialogDescription& OpenDialogOf(Control field) {
    for (const OpenDialogDescription& dialog : kOpenDialogs)
        if (dialog.field == field) return dialog;
    throw std::out_of_range("no open-file dialog for this control");
}

std::vector<Control> ChildrenOf(Control parent) {
    std::vector<Control> children;
    for (const ControlDescription& description : kControls)
        if (description.parent == parent) children.push_back(description.id);
    return children;
}

std::vector<Control> CreationOrder() {
    std::vector<Control> order;
    AppendInCreationOrder(Control::Form, order);
    return order;
}

std::vector<Control> TabOrder() {
    std::vector<Control> order;
    for (const Control control : CreationOrder()) {
        const ControlDescription& description = Describe(control);
        // A group box's tab number only places its children among the other groups.
        if (description.tab != kNoTab && description.kind != ControlKind::GroupBox)
            order.push_back(control);
    }
    return order;
}

Place PlaceInWindow(Control control) {
    Place place = Describe(control).place;
    // Stops before Form, which Describe rejects. Button4: 8 + 352 = 360 left, 208 + 24 = 232 top.
    for (Control parent = Describe(control).parent; parent != Control::Form;
         parent = Describe(parent).parent) {
        place.left += Describe(parent).place.left;
        place.top += Describe(parent).place.top;
    }
    return place;
}

bool IsPathField(ControlKind kind) {
    return kind == ControlKind::PathField || kind == ControlKind::FolderField;
}

// The entries are views into `filter`, whose characters must outlive them.
std::vector<FilterEntry> FilterEntries(std::string_view filter) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::vector<FilterEntry> entries;
    // An empty filter gives one empty part and so no entry.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], parts[i + 1]});
    return entries;
}

}  // namespace mobconv::form
