/*
 * Passes a dialog's stored settings to TDialogs and writes a confirmed choice back for the next
 * opening; cancelling leaves the settings untouched.
 */
#include "app/path_dialogs.h"

namespace mobconv {

bool TOpenDialog::Execute(TDialogs& dialogs, QWidget* owner) {
    // FilterIndex counts from 1 and FileChoice from 0, so 1 selects entry 0.
    const auto chosen = dialogs.ChooseFile(
        owner, FileChoice{InitialDir, FileName, NameFiltersFromFilter(Filter), FilterIndex - 1});
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

bool TSelectFolderDialog::Execute(TDialogs& dialogs, QWidget* owner) {
    const auto chosen = dialogs.ChooseFolder(owner, FolderChoice{Directory, Title});
    if (!chosen) return false;
    Directory = *chosen;
    return true;
}

}  // namespace mobconv
