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

}  // namespace mobconv::form
