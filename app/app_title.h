// The application's title, made from the executable's file name. It captions
// the failure box and the information box; the main window has its own caption.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace mobconv {

// The title rule, on the bytes of a native path: the folder part and everything
// from the first "." on are dropped; the first letter is put in upper case and
// the letters after it in lower case ("mobconv" gives "Mobconv", "MyTool.exe"
// "Mytool"). Only ASCII letters change, so the bytes of a UTF-8 name's other
// characters, none of which is ASCII, stay as they are.
std::string TitleFromExecutable(std::string_view executablePath);

// The running application's title. Set once at start-up from the executable
// path; until then it is the application name Qt gives.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

}  // namespace mobconv
