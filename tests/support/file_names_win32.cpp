/*
 * Lists a folder's entries other than folders through the wide Win32 find calls and gives their
 * names narrowed and sorted.
 */
#include <windows.h>

#include <algorithm>

#include "records/platform/file_calls_win32.h"
#include "records/platform/wide_text_win32.h"
#include "tests/support/files.h"

namespace mobconv::test {

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE entries = ::FindFirstFileW(platform::SystemPath(folder + "\\*").c_str(), &entry);
    if (entries == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already filled in the first entry, so it must be looked at before
    // FindNextFileW overwrites it.
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(platform::Narrow(entry.cFileName));
        }
    } while (::FindNextFileW(entries, &entry));
    ::FindClose(entries);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace mobconv::test
