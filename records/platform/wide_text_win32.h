// UTF-8 and UTF-16 at the Windows seam: paths and texts are UTF-8 inside the
// program and UTF-16 only where a Windows call takes or gives them.
#pragma once

#include <string>
#include <string_view>

namespace mobconv::platform {

// Invalid UTF-8 becomes U+FFFD, so that a path never silently loses a part.
std::wstring Widen(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view utf16);

}  // namespace mobconv::platform
