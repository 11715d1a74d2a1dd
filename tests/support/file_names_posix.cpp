/*
 * Lists a folder's entries other than folders through the POSIX directory calls, as bare names in
 * byte order.
 */
#include <dirent.h>

#include <algorithm>

#include "tests/support/files.h"

namespace mobconv::test {

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* const entries = ::opendir(folder.c_str());
    // A folder that can't be opened gives the same empty list as one without files.
    if (entries == nullptr) return names;
    while (const dirent* entry = ::readdir(entries)) {
        if (entry->d_type != DT_DIR) names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace mobconv::test
