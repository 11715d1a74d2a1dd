// Whose a program's folder is, and the user's own folder for the data of a
// program installed in the system's folders: what the window needs to keep
// its outputs out of folders that are not the user's.
#pragma once

#include <string>

namespace mobconv::platform {

// What the system tells of the folder that a program lies in.
struct FolderSite {
    // The folder belongs to a user other than the one running the program
    // (on POSIX its owner is not the effective user). False where it can't
    // be told, and on Windows.
    bool ownedByAnotherUser = false;
    // The system keeps a folder of each user's for the data of installed
    // programs: true on POSIX; not on Windows, whose window keeps its
    // program's folder wherever it lies.
    bool keepsUserData = false;
    // That folder, without a trailing separator: $XDG_DATA_HOME where it is
    // an absolute path, else ~/.local/share (HOME, else the user's home in
    // the user database). Empty when the user has no home.
    std::string userDataHome;
};

// The site of `folder` (a folder path, with or without its separator).
FolderSite SiteOf(const std::string& folder);

// Makes `folder` and every missing folder above it, each new one for the
// user alone (0700 on POSIX, as the base directories of the user's data
// are made); one that already exists is left as it is. Throws SystemError
// when one can't be made, or a name on the way is not a folder.
void MakeFolders(const std::string& folder);

}  // namespace mobconv::platform
