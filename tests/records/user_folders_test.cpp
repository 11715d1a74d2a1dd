// Whose a program's folder is and the user's data folder, as the system
// tells them on Linux: the facts that the window's program folder rests on.
#include "records/platform/user_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "records/platform/system_error.h"
#include "tests/support/scratch_dir.h"

namespace mobconv::platform {
namespace {

// Sets (or with nullptr unsets) an environment variable for the life of
// the object.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value == nullptr)
            ::unsetenv(name);
        else
            ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string HomeOfTheUser() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry == nullptr ? std::string() : std::string(entry->pw_dir);
}

struct DataHomeRow {
    const char* name;
    const char* xdgDataHome;  // nullptr: unset
    const char* home;         // nullptr: unset
    std::string dataHome;
};

TEST(UserFolders, TheDataHomeOfTheBaseDirectoryRules) {
    const DataHomeRow rows[] = {
        {"XDG_DATA_HOME", "/srv/data", "/home/u", "/srv/data"},
        {"its trailing slash dropped", "/srv/data/", "/home/u", "/srv/data"},
        {"a relative one ignored", "data", "/home/u", "/home/u/.local/share"},
        {"an empty one ignored", "", "/home/u/", "/home/u/.local/share"},
        {"unset", nullptr, "/home/u", "/home/u/.local/share"},
        {"no HOME: the user database's", nullptr, nullptr, HomeOfTheUser() + "/.local/share"},
    };
    for (const DataHomeRow& row : rows) {
        SCOPED_TRACE(row.name);
        const ScopedVariable xdg("XDG_DATA_HOME", row.xdgDataHome);
        const ScopedVariable home("HOME", row.home);
        const FolderSite site = SiteOf("/");
        EXPECT_TRUE(site.keepsUserData);
        EXPECT_EQ(site.userDataHome, row.dataHome);
    }
}

// The owner decides, not whether the user may write: root may write
// everywhere, yet a folder of another user's is not root's own.
TEST(UserFolders, AFolderOfAnotherUsersIsNotTheUsersOwn) {
    const test::ScratchDir dir;
    EXPECT_FALSE(SiteOf(dir.Folder()).ownedByAnotherUser);
    EXPECT_FALSE(SiteOf(dir.Folder() + "missing/").ownedByAnotherUser);
    if (::geteuid() == 0) {
        dir.MakeFolder("theirs");
        ASSERT_EQ(::chown((dir / "theirs").c_str(), 65534, 65534), 0);
        EXPECT_TRUE(SiteOf(dir / "theirs/").ownedByAnotherUser);
    } else {
        EXPECT_TRUE(SiteOf("/").ownedByAnotherUser);
    }
}

TEST(UserFolders, MakeFoldersMakesTheMissingOnesForTheUserAlone) {
    const test::ScratchDir dir;
    const std::string deep = dir / "a/b/mobconv/";
    MakeFolders(deep);
    for (const std::string& made : {dir / "a", dir / "a/b", deep}) {
        SCOPED_TRACE(made);
        ASSERT_TRUE(std::filesystem::is_directory(made));
        EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all);
    }
    // Again, and a folder that was there already keeps its permissions.
    MakeFolders(deep);
    MakeFolders(dir.Path());
    EXPECT_EQ(std::filesystem::status(dir.Path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0755));

    dir.Write("file", "x");
    try {
        MakeFolders(dir / "file/mobconv");
        ADD_FAILURE() << "a file on the way was taken for a folder";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.code, ENOTDIR);
    }
}

}  // namespace
}  // namespace mobconv::platform
