#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "records/file_system.h"
#include "records/text/path_text.h"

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

// A new folder of a random name under the temporary folder; a name that is
// taken is never reused.
stdfs::path MakeFreshFolder() {
    std::random_device random;
    std::uniform_int_distribution<unsigned> pick(0, 0xFFFFFF);
    const stdfs::path base = stdfs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const stdfs::path folder = base / ("mobconv-test-" + std::to_string(pick(random)));
        if (stdfs::create_directory(folder)) return folder;
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists),
                            "no fresh folder in " + text::TextOf(base));
}

}  // namespace

ScratchDir::ScratchDir() {
    const stdfs::path folder = MakeFreshFolder();
    stdfs::permissions(folder, stdfs::perms::owner_all | stdfs::perms::group_read |
                                   stdfs::perms::group_exec | stdfs::perms::others_read |
                                   stdfs::perms::others_exec);
    path_ = text::TextOf(stdfs::canonical(folder));
    folder_ = path_ + std::string(fs::kSeparator);
}

ScratchDir::~ScratchDir() {
    OpenUpForRemoval(text::PathOf(path_));
    std::error_code ec;
    stdfs::remove_all(text::PathOf(path_), ec);
}

void ScratchDir::Write(std::string_view name, std::string_view bytes) const {
    const std::string path = *this / name;
    const stdfs::path parent = text::PathOf(path).parent_path();
    if (parent != text::PathOf(path_)) stdfs::create_directories(parent);
    WriteFile(path, bytes);
}

std::optional<std::string> ScratchDir::Read(std::string_view name) const {
    return ReadFile(*this / name);
}

void ScratchDir::MakeFolder(std::string_view name) const {
    stdfs::create_directories(text::PathOf(*this / name));
}

void ScratchDir::Remove(std::string_view name) const {
    stdfs::remove_all(text::PathOf(*this / name));
}

}  // namespace mobconv::test
