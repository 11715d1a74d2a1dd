#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "records/platform/system_error.h"
#include "records/platform/user_folders.h"

namespace mobconv::platform {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The user's home: HOME as the shell and sudo set it, else the user
// database's entry for the effective user.
std::string Home() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir)
                                                        : std::string();
}

// A relative XDG_DATA_HOME is not valid and is ignored, as the base
// directory rules say.
std::string UserDataHome() {
    const std::string given = Environment("XDG_DATA_HOME");
    if (given.starts_with('/')) return WithoutTrailingSlashes(given);
    const std::string home = Home();
    if (home.empty()) return {};
    return WithoutTrailingSlashes(home) + "/.local/share";
}

}  // namespace

FolderSite SiteOf(const std::string& folder) {
    FolderSite site;
    site.keepsUserData = true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) site.ownedByAnotherUser = st.st_uid != ::geteuid();
    site.userDataHome = UserDataHome();
    return site;
}

void MakeFolders(const std::string& folder) {
    const std::string path = WithoutTrailingSlashes(folder);
    // Each folder from the top down; the root and an existing one are left.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0) {
            const int made = errno;
            struct stat st {};
            if (made != EEXIST) throw SystemError::OfCode(made);
            if (::stat(part.c_str(), &st) != 0) throw SystemError::Last();
            if (!S_ISDIR(st.st_mode)) throw SystemError::OfCode(ENOTDIR);
        }
        if (end == std::string::npos) return;
    }
}

}  // namespace mobconv::platform
