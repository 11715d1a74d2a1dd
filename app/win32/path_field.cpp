#include "app/win32/path_field.h"

#include <shellapi.h>

#include <string>

#include "app/form/form_texts.h"
#include "app/form/handlers.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::win32 {

namespace {

bool IsReturn(WPARAM key) { return key == VK_RETURN; }

bool ControlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

PathField::PathField(HWND edit, form::ControlKind kind, std::function<void()> onButton)
    : edit_(edit), kind_(kind), onButton_(std::move(onButton)) {
    button_ = ::CreateWindowExW(0, L"BUTTON", platform::Widen(window_texts::kEllipsis).c_str(),
                                WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 0, ::GetParent(edit_), nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    // The button above the field, which never paints over it. The field keeps
    // its place among the other controls, and so in the tab order.
    ::SetWindowPos(edit_, button_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowLongPtrW(edit_, GWL_STYLE, ::GetWindowLongPtrW(edit_, GWL_STYLE) | WS_CLIPSIBLINGS);
    // No length limit: a long path is kept whole.
    ::SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    ::DragAcceptFiles(edit_, TRUE);
    ::SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
}

void PathField::Layout(int buttonWidth) {
    RECT client{};
    ::GetClientRect(edit_, &client);
    ::MapWindowPoints(edit_, ::GetParent(edit_), reinterpret_cast<POINT*>(&client), 2);
    ::SetWindowPos(button_, nullptr, client.right - buttonWidth, client.top, buttonWidth,
                   client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(button_, WM_SETFONT,
                   static_cast<WPARAM>(::SendMessageW(edit_, WM_GETFONT, 0, 0)), TRUE);
    ::SendMessageW(edit_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, buttonWidth));
}

LRESULT CALLBACK PathField::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* field = reinterpret_cast<PathField*>(::GetWindowLongPtrW(edit, GWLP_USERDATA));
    return field->Handle(message, wParam, lParam);
}

LRESULT PathField::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter stays in the field instead of going to the window.
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            const LRESULT code = ::CallWindowProcW(original_, edit_, message, wParam, lParam);
            if (pending != nullptr && pending->message == WM_KEYDOWN && IsReturn(pending->wParam))
                return code | DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            if (IsReturn(wParam)) {
                if (ControlDown() && ::IsWindowVisible(button_)) onButton_();
                return 0;
            }
            break;
        case WM_CHAR:
            // Enter and Ctrl+Enter type nothing (and do not beep).
            if (wParam == L'\r' || wParam == L'\n') return 0;
            break;
        case WM_SETFOCUS: {
            const LRESULT result = ::CallWindowProcW(original_, edit_, message, wParam, lParam);
            ::ShowWindow(button_, SW_SHOWNA);
            ::SendMessageW(edit_, EM_SETSEL, 0, -1);
            return result;
        }
        case WM_KILLFOCUS:
            // A click on the button passes the focus to it for a moment.
            if (reinterpret_cast<HWND>(wParam) != button_) ::ShowWindow(button_, SW_HIDE);
            break;
        case WM_DROPFILES:
            Drop(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_NCDESTROY: {
            const WNDPROC original = original_;
            ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            ::SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
            return ::CallWindowProcW(original, edit_, message, wParam, lParam);
        }
        default:
            break;
    }
    return ::CallWindowProcW(original_, edit_, message, wParam, lParam);
}

void PathField::ButtonClicked() {
    ::SetFocus(edit_);
    onButton_();
}

// One file for a file field, one folder for the folder field (its separator
// appended, as its dialog gives it); anything else is ignored.
void PathField::Drop(HDROP drop) {
    if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        ::DragQueryFileW(drop, 0, path.data(), length + 1);
        path.resize(length);
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool wanted = kind_ == form::ControlKind::FolderField;
        if (attributes != INVALID_FILE_ATTRIBUTES && folder == wanted) {
            std::string text = platform::Narrow(path);
            if (folder) text = form::FolderFieldText(text);
            ::SetWindowTextW(edit_, platform::Widen(text).c_str());
        }
    }
    ::DragFinish(drop);
}

}  // namespace mobconv::win32
