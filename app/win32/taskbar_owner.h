// The program's entry in the taskbar and in Alt+Tab: a top-level window of
// no size, captioned with the application's title and shown with the
// program's icon, that owns the main window. The taskbar labels an entry
// with its window's caption, and the main window's caption is the form's
// own, longer text; an owned window has no entry of its own, so the entry
// reads the title.
//
// It passes the activation on to the main window (or to the box or dialog
// open over it), so Alt+Tab and a click on the entry bring the main window
// back with its focus; minimising it from the taskbar hides the main window
// with it, as the system does with owned windows, and restoring shows it
// again; closing it from the taskbar closes the main window.
#pragma once

#include <windows.h>

#include <string>

namespace mobconv::win32 {

class TaskbarOwner {
  public:
    explicit TaskbarOwner(const std::string& title);
    ~TaskbarOwner();
    TaskbarOwner(const TaskbarOwner&) = delete;
    TaskbarOwner& operator=(const TaskbarOwner&) = delete;

    HWND Handle() const { return window_; }
    // The main window that it owns, to which closing goes.
    void Own(HWND mainWindow) { main_ = mainWindow; }

    // Shows the entry, minimised or not, without activating anything.
    void Show(bool minimised);

    // Styles, apart so that a test can check them: a popup with a caption,
    // a system menu and a minimise box, so that the taskbar's entry has its
    // menu and minimises; no tool window, which the taskbar leaves out.
    static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    HWND main_ = nullptr;
};

}  // namespace mobconv::win32
