#include "records/platform/separators.h"
#include "records/text/paths.h"

namespace mobconv {

const std::string_view platform::kSeparator = "\\";

// On UTF-8 text: the code page 932 scan would take UTF-8 bytes for lead bytes.
std::size_t FolderLength(std::string_view path) { return Utf8WindowsFolderLength(path); }

}  // namespace mobconv
