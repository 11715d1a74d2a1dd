// The application's title, made from the executable's file name. It captions
// the failure box and the information box; the main window has its own caption.
#pragma once

#include <string>
#include <string_view>

namespace mobconv::form {

// The title rule, on the bytes of a native path: the folder part and
// everything from the first "." on are dropped, and the letters after the
// first character are put in lower case ("MyTool.exe" gives "Mytool",
// "mobconv" stays "mobconv"). Only ASCII letters change, so the bytes of a
// UTF-8 name's other characters stay as they are.
std::string TitleFromExecutable(std::string_view executablePath);

// The running application's title, UTF-8; set once at start-up.
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

}  // namespace mobconv::form
