// Conversion between code page 932 and UTF-8, for text that leaves the core:
// the screen, the terminal and file names. Data files never take this road,
// since decoding and encoding again does not give the same bytes back.
#pragma once

#include <string>
#include <string_view>

namespace mobconv::platform {

// Undecodable bytes become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);
// Characters that code page 932 lacks, and invalid UTF-8 bytes, become "?".
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace mobconv::platform
