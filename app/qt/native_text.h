// How texts cross between the window and the core: field texts become native
// paths, native paths become field texts, and the core's code page 932
// messages become display text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace mobconv {

// A field's text exactly as it stands, as a native path (UTF-8 bytes on Linux).
std::string NativePath(const QString& text);
// A native path as a field's or a dialog's text.
QString FromNativePath(std::string_view path);

// A native folder as a dialog's starting folder. Qt's dialogs know paths only
// as text, so a folder whose name is not valid UTF-8 can't be opened in them:
// they start in the deepest folder above it that Qt can name, where the user
// sees it, rather than in some unrelated folder.
QString DialogFolder(std::string_view folder);

// Fails as the folder dialog of the other window does when the shell can't
// find its folder to select (app/form/program_folder.h): Qt's dialog would
// open in the current folder instead of a folder that has gone.
void RequireFolderToSelect(const std::string& folder);

// A code page 932 message of the core, for display.
QString DisplayText(std::string_view cp932);

}  // namespace mobconv
