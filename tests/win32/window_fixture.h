// The real window in a scratch program folder, for the Win32 window's tests:
// shown, active, its messages pumped as the program's loop does.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "app/win32/form_window.h"
#include "fake_dialogs.h"
#include "tests/support/scratch_dir.h"

namespace mobconv::test {

inline constexpr char kTitle[] = "Win32_window_test";

// A control's text read back through the system (WM_GETTEXT), UTF-8.
std::string ControlText(HWND control);

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    HWND Main() const { return window_->Handle(); }
    HWND Handle(form::Control control) const { return window_->ControlHandle(control); }
    HWND Ellipsis(form::Control field) const { return window_->EllipsisButton(field); }

    // Handles every pending message as the program's loop does, keyboard
    // navigation included.
    void Pump();
    // Sends a key press and release to the focused control through the loop,
    // with Ctrl held down or not.
    void PressKey(WORD key, bool control = false);
    void Click(form::Control button);

    void SetTextOf(form::Control field, const std::string& text);

    ScratchDir dir_;
    FakeDialogs dialogs_;
    std::unique_ptr<win32::FormWindow> window_;
};

}  // namespace mobconv::test
