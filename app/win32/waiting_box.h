// The Win32 window's box of a job that waits for another one in its program
// folder: the text and one button to give up. The main window is disabled
// while it stands, so that the window answers (repaints, moves) but takes no
// other click; the button, Escape and the box's close all give up.
#pragma once

#include <windows.h>

#include <string>

namespace mobconv::win32 {

class WaitingBox {
  public:
    WaitingBox() = default;
    ~WaitingBox();
    WaitingBox(const WaitingBox&) = delete;
    WaitingBox& operator=(const WaitingBox&) = delete;

    // Shows the box centred over `owner`, in `font`, sized for `dpi`.
    void Show(HWND owner, HFONT font, UINT dpi, const std::string& title, const std::string& text);
    // Handles the messages that are waiting; true once the user has given up.
    bool GivenUp();
    void Hide();

    // While it is shown, else nullptr (for tests).
    HWND Handle() const { return box_; }
    HWND Button() const { return button_; }
    HWND Label() const { return label_; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    HWND owner_ = nullptr;
    HWND box_ = nullptr;
    HWND label_ = nullptr;
    HWND button_ = nullptr;
    bool givenUp_ = false;
};

}  // namespace mobconv::win32
