/*
 * Puts up a small owned box with a text and one button while a job waits, and lets the job's own
 * loop keep the program's windows responsive. Show disables the owner and creates the box; the
 * caller then calls GivenUp repeatedly, which pumps the thread's messages without blocking; Hide
 * undoes Show. WindowProc finds its object through the window's user data and only sets the flag
 * that GivenUp returns, so the box stays up until Hide.
 */
#include "app/win32/waiting_box.h"

#include "app/form/form_texts.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::win32 {
namespace {

constexpr wchar_t kBoxClass[] = L"MobconvWaitingBox";
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// The client area at 96 dpi: the text above, the button at the bottom right.
constexpr int kWidth = 420;
constexpr int kHeight = 110;
constexpr int kMargin = 12;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 26;

// MulDiv rounds to the nearest pixel: at 144 dpi, 420 becomes 630 and 110 becomes 165.
int Scaled(int pixels, UINT dpi) { return ::MulDiv(pixels, static_cast<int>(dpi), 96); }

void RegisterBoxClass(HINSTANCE instance) {
    WNDCLASSEXW boxClass{};
    // A class is registered once per process, so later boxes reuse it.
    if (::GetClassInfoExW(instance, kBoxClass, &boxClass)) return;
    boxClass.cbSize = sizeof boxClass;
    boxClass.lpfnWndProc = WaitingBox::WindowProc;
    boxClass.hInstance = instance;
    boxClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    boxClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    boxClass.lpszClassName = kBoxClass;
    ::RegisterClassExW(&boxClass);
}

}  // namespace

WaitingBox::~WaitingBox() { Hide(); }

void WaitingBox::Show(HWND owner, HFONT font, UINT dpi, const std::string& title,
                      const std::string& text) {
    // Must come before owner_ changes: it enables the previous owner again, which would otherwise
    // stay disabled.
    Hide();
    givenUp_ = false;
    owner_ = owner;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    RegisterBoxClass(instance);
    // Starts as the client area and grows to the whole window. Its left and top turn negative
    // then, so the size is taken from differences.
    RECT frame{0, 0, Scaled(kWidth, dpi), Scaled(kHeight, dpi)};
    ::AdjustWindowRectExForDpi(&frame, kBoxStyle, FALSE, kBoxExStyle, dpi);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT over{};
    ::GetWindowRect(owner, &over);
    const int left = over.left + ((over.right - over.left) - width) / 2;
    const int top = over.top + ((over.bottom - over.top) - height) / 2;
    box_ = ::CreateWindowExW(kBoxExStyle, kBoxClass, platform::Widen(title).c_str(), kBoxStyle,
                             left, top, width, height, owner, nullptr, instance, this);
    // The owner is not yet disabled here, so a failed creation leaves it usable.
    if (box_ == nullptr) return;
    const int margin = Scaled(kMargin, dpi);
    const int buttonWidth = Scaled(kButtonWidth, dpi);
    const int buttonHeight = Scaled(kButtonHeight, dpi);
    const int clientWidth = Scaled(kWidth, dpi);
    const int clientHeight = Scaled(kHeight, dpi);
    label_ = ::CreateWindowExW(0, L"STATIC", platform::Widen(text).c_str(),
                               WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, margin, margin,
                               clientWidth - 2 * margin, clientHeight - 3 * margin - buttonHeight,
                               box_, nullptr, instance, nullptr);
    // At 96 dpi the button starts at 420 - 12 - 120 = 288 across and 110 - 12 - 26 = 72 down. With
    // IDCANCEL as its id, a click and the Escape that IsDialogMessageW translates arrive as the
    // same WM_COMMAND.
    button_ = ::CreateWindowExW(
        0, L"BUTTON", platform::Widen(window_texts::kGiveUpButton).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, clientWidth - margin - buttonWidth,
        clientHeight - margin - buttonHeight, buttonWidth, buttonHeight, box_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), instance, nullptr);
    for (const HWND control : {label_, button_}) {
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ::EnableWindow(owner_, FALSE);
    ::ShowWindow(box_, SW_SHOW);
    ::SetFocus(button_);
}

bool WaitingBox::GivenUp() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // For the program's own loop, after the job.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            // Leaving the loop matters: the next peek would fetch the quit just posted again,
            // without end.
            givenUp_ = true;
            break;
        }
        // Gives the box its Tab, Enter and Escape keys; messages it handles must not be dispatched
        // twice.
        if (box_ != nullptr && ::IsDialogMessageW(box_, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return givenUp_;
}

void WaitingBox::Hide() {
    if (box_ == nullptr) return;
    // Before the box goes, so that the activation returns to the window.
    ::EnableWindow(owner_, TRUE);
    ::DestroyWindow(box_);
    // The label and button were destroyed with their parent. givenUp_ keeps its value until the
    // next Show.
    box_ = label_ = button_ = nullptr;
}

LRESULT CALLBACK WaitingBox::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for messages that come before WM_NCCREATE, which get the default handling.
    auto* box = reinterpret_cast<WaitingBox*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (box != nullptr) {
        if ((message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE) {
            box->givenUp_ = true;
            // Keeps WM_CLOSE from DefWindowProcW, which would destroy the window and leave box_
            // stale.
            return 0;
        }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace mobconv::win32
