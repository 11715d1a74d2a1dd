// How the platform separates the parts of a path.
#pragma once

#include <cstddef>
#include <string_view>

namespace mobconv::platform {

// What goes between a folder and a name.
extern const std::string_view kSeparator;

// The length of the folder part of a UTF-8 path, its last separator
// included (records/text/paths.h has the rules of both platforms,
// records/folder_paths.h the parts they give).
std::size_t FolderLength(std::string_view path);

}  // namespace mobconv::platform
