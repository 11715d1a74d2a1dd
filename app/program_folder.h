// The program folder AppDir: where the running executable lies, as the bytes
// that the system gives for it, so that a folder name in any encoding (raw
// code page 932 as an archive unpacked without conversion leaves it) reaches
// the file calls unchanged. Plain C++, so that every view of the window
// shares it.
#pragma once

#include <optional>
#include <string>

namespace mobconv {

// The running executable's full path as native bytes, or nothing when the
// system can't tell.
std::optional<std::string> ExecutablePath();

// AppDir for an executable's path: its folder part with the separator. Fails
// with the window's "no program folder" message when there is no path or it
// has no folder part, rather than leaving the jobs to write somewhere else.
std::string AppDirOf(const std::optional<std::string>& executablePath);

// `appDir` as a job's program folder; fails with the same message while it is
// still unknown (empty), so that no job reads or writes in the current folder
// instead.
const std::string& KnownAppDir(const std::string& appDir);

}  // namespace mobconv
