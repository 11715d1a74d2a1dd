/*
 * Moves test data between strings and the disk without newline translation, and turns folder trees
 * into maps that compare with ==. WriteFiles and Snapshot share the marker strings for folders and
 * FIFOs, so one map form describes a tree in both directions. Snapshot takes file contents through
 * ReadFile, and SameFiles spells out how two such maps differ.
 */
#include "tests/support/files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "records/text/path_text.h"
#include "tests/support/bytes.h"

namespace mobconv::test {

namespace stdfs = std::filesystem;

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(text::PathOf(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed through the write, so this one test covers it too.
    if (!out) throw std::runtime_error("cannot write test file " + path);
}

std::optional<std::string> ReadFile(const std::string& path) {
    // Only regular files: a FIFO would block the test, a folder has no bytes.
    std::error_code ec;
    // With ec, a path that can't be examined gives false instead of throwing.
    if (!stdfs::is_regular_file(text::PathOf(path), ec)) return std::nullopt;
    std::ifstream in(text::PathOf(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file puts nothing into the stream and still gives an empty string, not nullopt.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ReadBytes(const std::string& path) {
    std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return *std::move(bytes);
}

void MakeFolder(const std::string& path) { stdfs::create_directories(text::PathOf(path)); }

void WriteFiles(const std::string& folder, const Files& files) {
    // The map's order puts "sub" before "sub/a.txt", so a folder's entry is made before the files
    // in it; WriteFile makes no folders itself.
    for (const auto& [name, bytes] : files) {
        if (bytes == kFolderEntry) {
            MakeFolder(folder + name);
        } else if (bytes == kFifoEntry) {
            MakeFifo(folder + name);
        } else {
            WriteFile(folder + name, bytes);
        }
    }
}

Files Snapshot(const std::string& folder, Entries entries) {
    Files files;
    std::error_code ec;
    for (auto it = stdfs::recursive_directory_iterator(text::PathOf(folder), ec);
         !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
        // With "/" between the folders on every platform.
        const std::u8string relative =
            stdfs::relative(it->path(), text::PathOf(folder)).generic_u8string();
        const std::string name(relative.begin(), relative.end());
        // Looks at a link itself, not its target: a link to a folder reaches the last branch,
        // where ReadFile finds no regular file and the entry becomes "<unreadable>".
        const auto status = it->symlink_status(ec);
        if (stdfs::is_directory(status)) {
            if (entries == Entries::All) files[name] = kFolderEntry;
        } else if (stdfs::is_fifo(status)) {
            if (entries == Entries::All) files[name] = kFifoEntry;
        } else {
            const auto bytes = ReadFile(text::TextOf(it->path()));
            files[name] = bytes ? *bytes : std::string(kUnreadableEntry);
        }
    }
    return files;
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(text::PathOf(folder))) {
        names.push_back(text::TextOf(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

::testing::AssertionResult SameFiles(const char* firstExpr, const char* secondExpr,
                                     const Files& first, const Files& second) {
    if (first == second) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << firstExpr << " differs from " << secondExpr << ":";
    for (const auto& [name, bytes] : first) {
        const auto found = second.find(name);
        if (found == second.end()) {
            failure << "\n  only in " << firstExpr << ": " << name << ": " << HexStart(bytes);
        } else if (found->second != bytes) {
            failure << "\n  " << name << ": "
                    << ByteDifference(firstExpr, bytes, secondExpr, found->second, "    ");
        }
    }
    // Shared names were compared above, so this pass adds only the names that the first map lacks.
    for (const auto& [name, bytes] : second) {
        if (!first.count(name)) {
            failure << "\n  only in " << secondExpr << ": " << name << ": " << HexStart(bytes);
        }
    }
    return failure;
}

}  // namespace mobconv::test
