// The program folder AppDir: where the running executable lies, as the bytes
// that the system gives for it, so that a folder name in any encoding (raw
// code page 932 as an archive unpacked without conversion leaves it) reaches
// the file calls unchanged. A program installed in a folder of the system
// has the user's own folder instead, since it could write into its own only
// by writing into the system's.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "records/platform/user_folders.h"

namespace mobconv::form {

// AppDir for an executable's path: its folder part with the separator. Fails
// with the window's "no program folder" message when the path is unknown
// (empty) or has no folder part, rather than leaving the jobs to write
// somewhere else.
std::string AppDirOf(std::string_view executablePath);

// Whether the program folder `folder` (with its separator) is a folder of the
// system rather than one of the user's: a folder of installed programs, named
// bin or sbin (/usr/bin, /usr/local/bin, ~/.local/bin), or one that belongs
// to another user (an archive that root unpacked, to everyone else). Not
// whether the user may write there: root may write into /usr/bin.
bool IsSystemFolder(std::string_view folder, const platform::FolderSite& site);

// The window's program folder for the executable's folder `programFolder`
// (AppDirOf's): that folder, unless it is a folder of the system on a system
// that keeps the users' data of installed programs; then the user's own
// folder for it, userDataHome/mobconv/. Fails with the "no program folder"
// message when the user has no such folder either.
std::string WindowFolderFor(const std::string& programFolder, const platform::FolderSite& site);

// AppDir at the window's show: WindowFolderFor the executable's folder with
// what `siteOf` tells of it, and the user's own folder made when it is the
// one and does not exist yet (its failure names the folder and the system's
// reason).
std::string WindowFolder(const std::string& executablePath,
                         const std::function<platform::FolderSite(const std::string&)>& siteOf);

// `appDir` as a job's program folder; fails with the same message while it is
// still unknown (empty), so that no job reads or writes in the current folder
// instead.
const std::string& KnownAppDir(const std::string& appDir);

// The failure of a folder dialog whose folder to select (the program
// folder) can't be used, as when it has been removed or renamed since the
// program started: the folder and the system's reason (code page 932), so
// that the dialog never opens somewhere else instead.
[[noreturn]] void FailUnusableFolder(const std::string& folder, std::string_view systemText);

}  // namespace mobconv::form
