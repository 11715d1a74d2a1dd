// The window's dialog components: their settings live as long as the window,
// and they run through TDialogs so that tests can answer them.
#pragma once

#include <QString>

#include "app/dialogs.h"

namespace mobconv {

// An open-file dialog with its settings kept between openings.
class TOpenDialog {
  public:
    QString Filter;       // "text|pattern|text|pattern"
    int FilterIndex = 1;  // 1-based, the entry selected when it opens
    QString InitialDir;
    // The preset name when it opens; after a confirmation, the chosen file's
    // full path, which is the preset of the next opening.
    QString FileName;

    // True when the user confirmed a file.
    bool Execute(TDialogs& dialogs, QWidget* owner);
};

// A folder dialog over the whole file system, folders only.
class TSelectFolderDialog {
  public:
    QString Title;      // the instruction shown with the folders
    QString Directory;  // selected when it opens; after a confirmation, the chosen folder

    // True when the user confirmed a folder. Directory is then its path,
    // without a trailing separator except for the root.
    bool Execute(TDialogs& dialogs, QWidget* owner);
};

}  // namespace mobconv
