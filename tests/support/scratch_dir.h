// Scratch folders: a fresh one for every test, so that tests may run in
// parallel, removed with everything in it at the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.h"

namespace mobconv::test {

// A fresh folder under the system's temporary folder (TMPDIR), open to every
// user (0755) so that a child that dropped its privileges can reach it. Its
// path is canonical, since messages name full paths with no links in between.
// The folder goes with all it holds, even where a test took away permissions.
class ScratchDir {
  public:
    ScratchDir();  // throws std::system_error when no folder can be made
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The full path, without a trailing separator.
    const std::string& Path() const { return path_; }
    // The same with the platform's separator, as the jobs take their program folder.
    const std::string& Folder() const { return folder_; }
    // The folder, its separator and the relative `name`.
    std::string operator/(std::string_view name) const { return folder_ + std::string(name); }

    // Writes a file at a relative path, making the folders on the way.
    void Write(std::string_view name, std::string_view bytes) const;
    // The bytes of a regular file at a relative path, or nothing.
    std::optional<std::string> Read(std::string_view name) const;
    void MakeFolder(std::string_view name) const;
    // Removes the entry at a relative path with all it holds.
    void Remove(std::string_view name) const;

    // The names directly in the folder, sorted, hidden ones included.
    std::vector<std::string> Names() const { return NamesIn(path_); }
    // Every entry below the folder by relative path (see Files).
    Files Snapshot(Entries entries = Entries::All) const {
        return test::Snapshot(folder_, entries);
    }

  private:
    std::string path_;
    std::string folder_;
};

}  // namespace mobconv::test
