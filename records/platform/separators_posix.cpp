#include "records/platform/separators.h"
#include "records/text/paths.h"

namespace mobconv {

const std::string_view platform::kSeparator = "/";

std::size_t FolderLength(std::string_view path) { return PosixFolderLength(path); }

}  // namespace mobconv
