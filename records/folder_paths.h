// The running platform's path rules (the pure rules of both platforms are in
// records/text/paths.h; the seam picks one): a folder made ready for file names
// appended to it, and a path's folder and name parts.
#pragma once

#include <string>
#include <string_view>

#include "records/platform/separators.h"

namespace mobconv {

// A folder as the jobs take it, which append file names to it directly: the
// platform's separator appended when the folder does not end in one (a
// folder typed or pasted without it). An empty text names no folder and
// stays empty, rather than becoming the root.
std::string WithSeparator(std::string_view folder);

// The folder part with its separator, and the name after it.
inline std::string FolderPart(std::string_view path) {
    return std::string(path.substr(0, platform::FolderLength(path)));
}
inline std::string NamePart(std::string_view path) {
    return std::string(path.substr(platform::FolderLength(path)));
}

}  // namespace mobconv
