/*
 * Builds the real window over a scratch folder and scripted dialogs, then drives it from the
 * test's own thread. No message loop runs between steps, so posted input takes effect only when
 * Pump drains the queue. Text crosses as UTF-8 on the test's side and UTF-16 on the system's.
 */
#include "window_fixture.h"

#include "app/form/title.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::test {

void WindowTest::SetUp() {
    form::SetApplicationTitle(kTitle);
    const std::string executable = dir_.Folder() + "mobconv.exe";
    // The lambda holds its own copy of the path, so it stays valid after SetUp returns.
    window_ = std::make_unique<win32::FormWindow>(dialogs_, [executable] { return executable; });
    if (Main() == nullptr) GTEST_SKIP() << "no window: wine has no display to make it on";
    window_->Show(SW_SHOWNORMAL);
    Pump();
}

void WindowTest::TearDown() {
    window_.reset();
    Pump();
}

void WindowTest::Pump() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A test may close the window, leaving no handle; otherwise Tab and similar keys are
        // consumed here as dialog navigation.
        if (Main() != nullptr && ::IsDialogMessageW(Main(), &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void WindowTest::PressKey(WORD key, bool control) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    ::SetKeyboardState(keys);
    const HWND focus = ::GetFocus();
    ::PostMessageW(focus, WM_KEYDOWN, key, 1);
    ::PostMessageW(focus, WM_KEYUP, key, 1 | (1U << 30) | (1U << 31));
    // The keys must be handled before Ctrl is cleared below, since posted messages carry no Ctrl
    // state.
    Pump();
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
}

void WindowTest::Click(form::Control button) {
    const HWND handle = Handle(button);
    // A hidden button takes no click: its command is what a click would send.
    if (::IsWindowVisible(handle))
        ::SendMessageW(handle, BM_CLICK, 0, 0);
    else
        ::SendMessageW(Main(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(handle), BN_CLICKED),
                       reinterpret_cast<LPARAM>(handle));
    Pump();
}

std::string ControlText(HWND control) {
    const auto length = static_cast<int>(::SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = ::SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                       reinterpret_cast<LPARAM>(text.data()));
    // Drops the terminator: "…" has length 1, a buffer of 2 and 1 copied.
    text.resize(static_cast<std::size_t>(copied));
    return platform::Narrow(text);
}

void WindowTest::SetTextOf(form::Control field, const std::string& text) {
    ::SetWindowTextW(Handle(field), platform::Widen(text).c_str());
}

}  // namespace mobconv::test
