// Where the running program lies, for the program folder.
#pragma once

#include <string>

namespace mobconv::platform {

// The running executable's full path: on Linux the bytes of the file system
// (any bytes but NUL, whatever the locale), on Windows UTF-8. Empty when the
// system cannot tell.
std::string ProgramPath();

}  // namespace mobconv::platform
