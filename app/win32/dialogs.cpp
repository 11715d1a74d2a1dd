#include "app/win32/dialogs.h"

#include "app/form/box_text.h"
#include "app/form/program_folder.h"
#include "records/file_system.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::win32 {

namespace {

// Long paths fit: the dialog's own limit, not MAX_PATH, is the bound.
constexpr std::size_t kFileBufferSize = 32768;

// Selects the folder as the dialog opens.
int CALLBACK FolderCallback(HWND dialog, UINT message, LPARAM, LPARAM data) {
    // TRUE says that data is a path as text, not an item list; it points into
    // FolderSettings::selected.
    if (message == BFFM_INITIALIZED) ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

// Frees a shell item list when it goes.
struct ItemList {
    PIDLIST_ABSOLUTE items = nullptr;
    // CoTaskMemFree takes null, so an unfilled list needs no test.
    ~ItemList() { ::CoTaskMemFree(items); }
};

}  // namespace

void SetUpOpenFile(OpenFileSettings& settings, HWND owner, const form::FileChoice& choice) {
    settings.filter.clear();
    for (const form::FilterEntry& entry : choice.filters) {
        settings.filter += platform::Widen(entry.text) + L'\0';
        settings.filter += platform::Widen(entry.pattern) + L'\0';
    }
    settings.filter += L'\0';
    settings.initialDir = platform::Widen(choice.initialDir);
    const std::wstring preset = platform::Widen(choice.fileName);
    settings.file.assign(std::max(kFileBufferSize, preset.size() + 1), L'\0');
    std::copy(preset.begin(), preset.end(), settings.file.begin());

    OPENFILENAMEW& dialog = settings.dialog;
    dialog = OPENFILENAMEW{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = settings.filter.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(choice.filterIndex);
    dialog.lpstrFile = settings.file.data();
    dialog.nMaxFile = static_cast<DWORD>(settings.file.size());
    dialog.lpstrInitialDir = settings.initialDir.c_str();
    dialog.Flags = kOpenFileFlags;
}

void SetUpFolder(FolderSettings& settings, HWND owner, const form::FolderChoice& choice) {
    settings.title = platform::Widen(choice.instruction);
    settings.selected = platform::Widen(choice.selectedFolder);
    settings.displayName.assign(MAX_PATH, L'\0');
    BROWSEINFOW& dialog = settings.dialog;
    dialog = BROWSEINFOW{};
    dialog.hwndOwner = owner;
    dialog.pidlRoot = nullptr;  // the desktop, the whole namespace
    dialog.pszDisplayName = settings.displayName.data();
    dialog.lpszTitle = settings.title.c_str();
    dialog.ulFlags = BIF_RETURNONLYFSDIRS;
    dialog.lpfn = FolderCallback;
    dialog.lParam = reinterpret_cast<LPARAM>(settings.selected.c_str());
}

std::optional<std::string> Win32Dialogs::ChooseFile(HWND owner, const form::FileChoice& choice) {
    OpenFileSettings settings;
    SetUpOpenFile(settings, owner, choice);
    if (!::GetOpenFileNameW(&settings.dialog)) return std::nullopt;
    return platform::Narrow(settings.file.data());
}

std::optional<std::string> Win32Dialogs::ChooseFolder(HWND owner,
                                                      const form::FolderChoice& choice) {
    FolderSettings settings;
    SetUpFolder(settings, owner, choice);
    // A folder the shell can't find fails before the dialog opens.
    ItemList parsed;
    const HRESULT result =
        ::SHParseDisplayName(settings.selected.c_str(), nullptr, &parsed.items, 0, nullptr);
    if (FAILED(result))
        form::FailUnusableFolder(choice.selectedFolder,
                                 fs::SystemErrorText(static_cast<long>(result)));

    ItemList chosen;
    chosen.items = ::SHBrowseForFolderW(&settings.dialog);
    if (chosen.items == nullptr) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    // A folder outside the file system has no path: empty, as the shell gives it.
    if (!::SHGetPathFromIDListW(chosen.items, path)) path[0] = L'\0';
    return platform::Narrow(path);
}

// The system's box breaks a line only at a space: a line break where the
// text runs too long without one (box_text.h), so that the box fits the
// screen.
void Win32Dialogs::ShowInformation(HWND owner, const std::string& title, const std::string& text) {
    ::MessageBoxW(owner, platform::Widen(form::WithLineBreaks(text, "\n")).c_str(),
                  platform::Widen(title).c_str(), kInformationBox);
}

void Win32Dialogs::ShowFailure(HWND owner, const std::string& title, const std::string& text) {
    ::MessageBoxW(owner, platform::Widen(form::WithLineBreaks(text, "\n")).c_str(),
                  platform::Widen(title).c_str(), kFailureBox);
}

}  // namespace mobconv::win32
