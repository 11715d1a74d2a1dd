#include "app/win32/taskbar_owner.h"

#include "records/platform/wide_text_win32.h"

namespace mobconv::win32 {

namespace {

constexpr wchar_t kOwnerClass[] = L"mobconvTaskbarOwner";

void RegisterOwnerClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (::GetClassInfoExW(instance, kOwnerClass, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = kOwnerClass;
    ::RegisterClassExW(&windowClass);
}

// Passes the activation on once the owner's own has finished.
constexpr UINT kPassActivation = WM_APP;

// The window that the activation goes on to: the one of ours last active
// (the main window, or a box over it), else the main window; while that
// waits for a box or a dialog, what is open over it.
HWND ActivationTarget(HWND owner, HWND main) {
    HWND target = ::GetLastActivePopup(owner);
    if (target == owner || !::IsWindowVisible(target)) target = main;
    if (target != nullptr && !::IsWindowEnabled(target))
        target = ::GetWindow(target, GW_ENABLEDPOPUP);
    return target != nullptr && ::IsWindowVisible(target) ? target : nullptr;
}

}  // namespace

TaskbarOwner::TaskbarOwner(const std::string& title) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    RegisterOwnerClass(instance, WindowProc);
    // No size: nothing of it shows but its entry.
    window_ = ::CreateWindowExW(
        0, kOwnerClass, platform::Widen(title).c_str(), kStyle, ::GetSystemMetrics(SM_CXSCREEN) / 2,
        ::GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance, this);
}

TaskbarOwner::~TaskbarOwner() {
    if (window_ != nullptr) ::DestroyWindow(window_);
}

void TaskbarOwner::Show(bool minimised) {
    ::ShowWindow(window_, minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNA);
}

LRESULT CALLBACK TaskbarOwner::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<TaskbarOwner*>(created->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TaskbarOwner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(window, message, wParam, lParam);
}

LRESULT TaskbarOwner::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            // Never the focus itself: it goes on to the main window, which
            // puts it back where it was. Not while minimised, when that is hidden.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0)
                ::PostMessageW(window, kPassActivation, 0, 0);
            return 0;
        case kPassActivation:
            if (::GetActiveWindow() == window) {
                if (const HWND target = ActivationTarget(window, main_)) ::SetActiveWindow(target);
            }
            return 0;
        case WM_SIZE:
            // The main window goes with a minimised entry and comes back
            // with it, as the system does with popups of an active owner
            // only (and the main window, not this, is the active one).
            if (wParam == SIZE_MINIMIZED)
                ::ShowOwnedPopups(window, FALSE);
            else if (wParam == SIZE_RESTORED)
                ::ShowOwnedPopups(window, TRUE);
            break;
        case WM_CLOSE:
            // As the main window's close box, but not while a box or a
            // dialog is open over it, which the user closes first.
            if (main_ != nullptr && ::IsWindowEnabled(main_)) ::PostMessageW(main_, WM_CLOSE, 0, 0);
            return 0;
        case WM_NCDESTROY:
            window_ = nullptr;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace mobconv::win32
