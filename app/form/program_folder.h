// The program folder AppDir: where the running executable lies, as the bytes
// that the system gives for it, so that a folder name in any encoding (raw
// code page 932 as an archive unpacked without conversion leaves it) reaches
// the file calls unchanged.
#pragma once

#include <string>
#include <string_view>

namespace mobconv::form {

// AppDir for an executable's path: its folder part with the separator. Fails
// with the window's "no program folder" message when the path is unknown
// (empty) or has no folder part, rather than leaving the jobs to write
// somewhere else.
std::string AppDirOf(std::string_view executablePath);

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
