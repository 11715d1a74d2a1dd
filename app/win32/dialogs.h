// The window's modal dialogs and boxes behind one small interface, so that
// tests can answer them without a user; and the settings that the real ones
// are opened with, built apart so that a test can check them.
#pragma once

#include <windows.h>
// After windows.h, which these need.
#include <commdlg.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "app/form/view.h"

namespace mobconv::win32 {

class TDialogs {
  public:
    virtual ~TDialogs() = default;

    // The confirmed file's full path (UTF-8), or nothing on cancel.
    virtual std::optional<std::string> ChooseFile(HWND owner, const form::FileChoice& choice) = 0;
    // The confirmed folder's path, as the shell gives it; nothing on cancel.
    // Throws EFOpenError when the folder to select can't be parsed.
    virtual std::optional<std::string> ChooseFolder(HWND owner,
                                                    const form::FolderChoice& choice) = 0;
    virtual void ShowInformation(HWND owner, const std::string& title, const std::string& text) = 0;
    virtual void ShowFailure(HWND owner, const std::string& title, const std::string& text) = 0;
};

// GetOpenFileNameW's settings with the buffers they point into.
struct OpenFileSettings {
    std::wstring filter;        // "text\0pattern\0...\0\0"
    std::wstring initialDir;    // with its terminating NUL
    std::vector<wchar_t> file;  // the preset name in, the chosen path out
    OPENFILENAMEW dialog{};
};

// GetOpenFileNameW's options. The file need not exist (no OFN_FILEMUSTEXIST).
// The process's current folder stays where it was (without OFN_NOCHANGEDIR
// the dialog moves it to wherever the user browsed), so that a relative path
// typed into a field always means the folder the program was started in.
inline constexpr DWORD kOpenFileFlags =
    OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;

// The settings of a file choice. The result stays valid while it lives and
// is not moved (the dialog points into its buffers).
void SetUpOpenFile(OpenFileSettings& settings, HWND owner, const form::FileChoice& choice);

// SHBrowseForFolderW's settings: the desktop as root, file-system folders only.
struct FolderSettings {
    std::wstring title;
    std::wstring selected;  // given to the dialog when it opens
    std::vector<wchar_t> displayName;
    BROWSEINFOW dialog{};
};

void SetUpFolder(FolderSettings& settings, HWND owner, const form::FolderChoice& choice);

// The flags of both boxes.
inline constexpr UINT kInformationBox = MB_OK;
inline constexpr UINT kFailureBox = MB_OK | MB_ICONERROR;

// The system's dialogs and message boxes.
class Win32Dialogs final : public TDialogs {
  public:
    std::optional<std::string> ChooseFile(HWND owner, const form::FileChoice& choice) override;
    std::optional<std::string> ChooseFolder(HWND owner, const form::FolderChoice& choice) override;
    void ShowInformation(HWND owner, const std::string& title, const std::string& text) override;
    void ShowFailure(HWND owner, const std::string& title, const std::string& text) override;
};

}  // namespace mobconv::win32
