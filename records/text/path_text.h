// std::filesystem paths to and from the program's path text, which is UTF-8
// on Windows and the file system's bytes on POSIX. The char8_t forms say just
// that on both, where a plain std::string would go through the ANSI code page
// on Windows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mobconv::text {

inline std::filesystem::path PathOf(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string TextOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace mobconv::text
