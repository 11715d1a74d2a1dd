/*
 * Sets "/" as the separator and leaves folder lengths to PosixFolderLength().
 */
#include "records/paths.h"
#include "records/platform/separators.h"

namespace mobconv {

const std::string_view platform::kSeparator = "/";

std::size_t FolderLength(std::string_view path) { return PosixFolderLength(path); }

}  // namespace mobconv
