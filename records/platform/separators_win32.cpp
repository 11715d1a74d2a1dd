#include "records/platform/separators.h"
#include "records/text/paths.h"

namespace mobconv::platform {

const std::string_view kSeparator = "\\";

// On UTF-8 text: the code page 932 scan would take UTF-8 bytes for lead bytes.
std::size_t FolderLength(std::string_view path) { return text::Utf8WindowsFolderLength(path); }

}  // namespace mobconv::platform
