/*
 * Completes a folder text so file names can follow it.
 */
#include "records/folder_paths.h"

namespace mobconv {

std::string WithSeparator(std::string_view folder) {
    std::string text(folder);
    // A folder length short of the full size means a bare name ends the text.
    if (!text.empty() && platform::FolderLength(text) != text.size()) text += platform::kSeparator;
    return text;
}

}  // namespace mobconv
