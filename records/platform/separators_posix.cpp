/*
 * Gives the POSIX separator and leaves the folder scan to text::PosixFolderLength.
 */
#include "records/platform/separators.h"
#include "records/text/paths.h"

namespace mobconv::platform {

const std::string_view kSeparator = "/";

std::size_t FolderLength(std::string_view path) { return text::PosixFolderLength(path); }

}  // namespace mobconv::platform
