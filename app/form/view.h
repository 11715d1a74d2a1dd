// What a view must do for the handlers: read and set a path field's text,
// read the check box, run the two kinds of dialog, show the two boxes and
// the box of a job that waits.
// The handlers are written once against this; each toolkit implements it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/form/description.h"

namespace mobconv::form {

// What an open-file dialog is opened with. Paths are native bytes (UTF-8 on
// Windows, the bytes as they are on Linux).
struct FileChoice {
    std::string initialDir;
    std::string fileName;  // preset in the name box: a name or a full path
    std::vector<FilterEntry> filters;
    int filterIndex = 1;  // 1-based, the entry selected when it opens
};

// What the folder dialog is opened with.
struct FolderChoice {
    std::string selectedFolder;
    std::string instruction;  // UTF-8
};

class TView {
  public:
    virtual ~TView() = default;

    // A path field's text exactly as it stands, as a native path.
    virtual std::string Text(Control field) = 0;
    virtual void SetText(Control field, const std::string& text) = 0;
    virtual bool Checked(Control checkBox) = 0;

    // The confirmed file's full path, or nothing when the user cancelled.
    virtual std::optional<std::string> ChooseFile(const FileChoice& choice) = 0;
    // The confirmed folder's path, without a trailing separator except for a
    // root; nothing when the user cancelled. Throws when the folder to select
    // can't be used.
    virtual std::optional<std::string> ChooseFolder(const FolderChoice& choice) = 0;

    // Both boxes take UTF-8 texts and return when the user has closed them.
    virtual void ShowInformation(const std::string& title, const std::string& text) = 0;
    virtual void ShowFailure(const std::string& title, const std::string& text) = 0;

    // The box that says that a job waits for another one in its folder, with
    // the one button that gives up (kGiveUpButton); it stays from ShowWaiting
    // to HideWaiting and takes the window's input meanwhile. WaitingGivenUp is
    // asked again and again while the job waits: it lets the window answer
    // (repaint, move, the box's button) and tells whether the user has given
    // up, by the button or by closing the box.
    virtual void ShowWaiting(const std::string& title, const std::string& text) = 0;
    virtual bool WaitingGivenUp() = 0;
    virtual void HideWaiting() = 0;
};

}  // namespace mobconv::form
