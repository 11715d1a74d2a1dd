#include "tests/support/scratch_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mobconv::test {
namespace {

namespace stdfs = std::filesystem;

// Lets the owner back into every folder, so that a folder made unwritable or
// unreadable by a test can still be removed by an unprivileged test user.
void OpenUpForRemoval(const stdfs::path& folder) {
    std::error_code ec;
    stdfs::permissions(folder, stdfs::perms::owner_all, stdfs::perm_options::add, ec);
    for (auto it = stdfs::directory_iterator(folder, ec); !ec && it != stdfs::directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) OpenUpForRemoval(it->path());
    }
}

}  // namespace

ScratchDir::ScratchDir() {
    std::string pattern = (stdfs::temp_directory_path() / "mobconv-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    ::chmod(pattern.c_str(), 0755);
    path_ = stdfs::canonical(pattern).string();
    folder_ = path_ + "/";
}

ScratchDir::~ScratchDir() {
    OpenUpForRemoval(path_);
    std::error_code ec;
    stdfs::remove_all(path_, ec);
}

void ScratchDir::Write(std::string_view name, std::string_view bytes) const {
    const std::string path = *this / name;
    const stdfs::path parent = stdfs::path(path).parent_path();
    if (parent != stdfs::path(path_)) stdfs::create_directories(parent);
    WriteFile(path, bytes);
}

std::optional<std::string> ScratchDir::Read(std::string_view name) const {
    return ReadFile(*this / name);
}

void ScratchDir::MakeFolder(std::string_view name) const {
    stdfs::create_directories(*this / name);
}

void ScratchDir::Remove(std::string_view name) const { stdfs::remove_all(*this / name); }

}  // namespace mobconv::test
