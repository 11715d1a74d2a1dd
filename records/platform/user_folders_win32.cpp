#include <windows.h>

#include "records/platform/file_calls_win32.h"
#include "records/platform/system_error.h"
#include "records/platform/user_folders.h"

namespace mobconv::platform {

// The window keeps its program's folder on Windows: no site tells it
// otherwise.
FolderSite SiteOf(const std::string&) { return {}; }

void MakeFolders(const std::string& folder) {
    // Each folder from the top down, the drive or the share's root left as
    // it is: a folder that exists already is no failure.
    for (std::size_t end = folder.find_first_of("\\/");;
         end = folder.find_first_of("\\/", end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && part.back() != ':' &&
            part.find_first_not_of("\\/") != std::string::npos &&
            ::CreateDirectoryW(SystemPath(part).c_str(), nullptr) == 0) {
            const DWORD failure = ::GetLastError();
            const DWORD attributes = ::GetFileAttributesW(SystemPath(part).c_str());
            if (failure != ERROR_ALREADY_EXISTS && failure != ERROR_ACCESS_DENIED)
                throw SystemError::OfCode(static_cast<long>(failure));
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                throw SystemError::OfCode(static_cast<long>(failure));
        }
        if (end == std::string::npos) return;
    }
}

}  // namespace mobconv::platform
