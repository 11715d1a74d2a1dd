// Where the running program lies, as the program folder is taken from it.
#pragma once

#include <string>

namespace mobconv::form {

// The running executable's full path as native bytes: on Linux the bytes of
// /proc/self/exe's link (a folder name need not be valid UTF-8), on Windows
// the module's UTF-16 file name as UTF-8. Throws EFOpenError when the system
// does not tell it.
std::string ExecutablePath();

}  // namespace mobconv::form
