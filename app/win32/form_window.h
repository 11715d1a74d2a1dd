// The main window on Windows: a plain Win32 window of class TForm1 whose
// controls are made from the form description, and which runs every event
// through the shared handlers' dispatcher.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form/description.h"
#include "app/form/handlers.h"
#include "app/form/view.h"
#include "app/win32/dialogs.h"
#include "app/win32/path_field.h"
#include "app/win32/taskbar_owner.h"
#include "app/win32/waiting_box.h"

namespace mobconv::win32 {

class FormWindow final : public form::TView {
  public:
    // `executablePath` is asked at every show for the path that AppDir is
    // taken from; `onDestroyed` runs when the window has gone (the program
    // ends its message loop there).
    FormWindow(TDialogs& dialogs, std::function<std::string()> executablePath,
               std::function<void()> onDestroyed = nullptr);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Handle() const { return window_; }
    // The window of the taskbar's entry, which owns this one.
    HWND Owner() const { return owner_.Handle(); }
    HWND ControlHandle(form::Control control) const;
    // The "…" button of a path field.
    HWND EllipsisButton(form::Control field) const;
    form::TForm1& Form() { return form_; }

    // Shows the window at its designed place and gives the focus to the
    // first control in tab order; the taskbar's entry shows with it (a
    // minimising command minimises the entry, which hides the window).
    void Show(int showCommand);

    std::string Text(form::Control field) override;
    void SetText(form::Control field, const std::string& text) override;
    bool Checked(form::Control checkBox) override;
    std::optional<std::string> ChooseFile(const form::FileChoice& choice) override;
    std::optional<std::string> ChooseFolder(const form::FolderChoice& choice) override;
    void ShowInformation(const std::string& title, const std::string& text) override;
    void ShowFailure(const std::string& title, const std::string& text) override;
    void ShowWaiting(const std::string& title, const std::string& text) override;
    bool WaitingGivenUp() override;
    void HideWaiting() override;
    const WaitingBox& Waiting() const { return waiting_; }

    // The window class's procedure.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void Layout(UINT dpi);
    void Command(WPARAM wParam, LPARAM lParam);
    LRESULT DefaultButton() const;
    const PathField* FieldOf(form::Control field) const;

    TDialogs& dialogs_;
    std::function<void()> onDestroyed_;
    form::TForm1 form_;
    TaskbarOwner owner_;  // made before the window, gone after it
    HWND window_ = nullptr;
    std::array<HWND, form::kControls.size()> controls_{};
    std::vector<std::unique_ptr<PathField>> fields_;
    HFONT font_ = nullptr;
    HWND lastFocus_ = nullptr;
    WaitingBox waiting_;
};

// Runs the thread's message loop until the quit message, with the window's
// keyboard navigation (Tab, Shift+Tab, Space, Enter on a button).
int RunMessageLoop(HWND window);

}  // namespace mobconv::win32
