// A path field: an EDIT with a "…" button inside its right end that raises
// the field's handler. The button is the EDIT's sibling, lying above it (the
// EDIT clips it out), since an EDIT paints over a child window of its own. The button shows only
// while the field has the focus; Ctrl+Enter raises the handler too, Enter alone goes nowhere; the
// whole text is selected when the field gets the focus; a file (or, for the folder field, a folder)
// dropped on it becomes its text.
#pragma once

#include <windows.h>

#include <functional>

#include "app/form/description.h"

namespace mobconv::win32 {

class PathField {
  public:
    // Takes over `edit`, which must outlive this object.
    PathField(HWND edit, form::ControlKind kind, std::function<void()> onButton);
    PathField(const PathField&) = delete;
    PathField& operator=(const PathField&) = delete;

    HWND Edit() const { return edit_; }
    HWND Button() const { return button_; }

    // Places the button at the field's right end, `buttonWidth` wide, and
    // keeps the text clear of it.
    void Layout(int buttonWidth);

    // The button was clicked (its parent, the window, hears of it): the
    // focus goes back to the field and its handler runs.
    void ButtonClicked();

  private:
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Drop(HDROP drop);

    HWND edit_;
    HWND button_;
    form::ControlKind kind_;
    std::function<void()> onButton_;
    WNDPROC original_;
};

}  // namespace mobconv::win32
