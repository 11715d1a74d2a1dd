// The application's title rule, on the bytes of a native path. Plain C++, so
// that every view of the window shares it.
#pragma once

#include <string>
#include <string_view>

namespace mobconv {

// The folder part and everything from the first "." on are dropped, and the
// letters after the first character are put in lower case; the first
// character stays as it is ("MyTool.exe" gives "Mytool", "mYtOOL.bin"
// "mytool", "mobconv" "mobconv"). Only ASCII letters change, so the bytes of
// a UTF-8 name's other characters, none of which is ASCII, stay as they are.
std::string TitleFromExecutable(std::string_view executablePath);

}  // namespace mobconv
