#include "records/text/paths.h"

#include "records/text/code_page.h"

namespace mobconv::text {

std::size_t WindowsFolderLength(std::string_view path) {
    // Walk forward so that every second byte of a double-byte character is
    // stepped over whole; the last separator seen wins.
    std::size_t length = 0;
    for (std::size_t i = 0; i < path.size(); i += CharLength(path, i)) {
        if (path[i] == '\\' || path[i] == ':') length = i + 1;
    }
    return length;
}

std::size_t Utf8WindowsFolderLength(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/:");
    return last == std::string_view::npos ? 0 : last + 1;
}

std::size_t PosixFolderLength(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace mobconv::text
