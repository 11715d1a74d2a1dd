// Texts between the form's UTF-8 and the UTF-16 that every Win32 call takes.
#pragma once

#include <string>
#include <string_view>

namespace mobconv::win32 {

// Invalid UTF-8 becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf8(std::wstring_view wide);

}  // namespace mobconv::win32
