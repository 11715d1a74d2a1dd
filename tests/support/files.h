// Raw file access for the tests that touch the disk: bytes in and out exactly,
// and folder snapshots that show every file a job wrote or left behind.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mobconv::test {

// Relative path ("/" between folders) -> bytes; a folder maps to "<folder>", a FIFO to "<fifo>",
// anything unreadable to "<unreadable>". Temporary files left behind show up.
using Files = std::map<std::string, std::string>;
inline constexpr std::string_view kFolderEntry = "<folder>";
inline constexpr std::string_view kFifoEntry = "<fifo>";
inline constexpr std::string_view kUnreadableEntry = "<unreadable>";

// Writes exactly `bytes`, replacing the file; throws when that fails, so that
// a test never goes on with inputs it did not make.
void WriteFile(const std::string& path, std::string_view bytes);
// The bytes of a regular file, or nothing when there is none or it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
// The bytes of a file that must be there; the test fails when it is not.
std::string ReadBytes(const std::string& path);

void MakeFolder(const std::string& path);
void MakeFifo(const std::string& path);
// Makes every entry of `files` below `folder` (which ends in "/"), the
// "<folder>" and "<fifo>" entries as such.
void WriteFiles(const std::string& folder, const Files& files);

// Whether a snapshot lists folders and FIFOs too, or regular files only.
enum class Entries { All, FilesOnly };
// Every entry below `folder`, by relative path; symbolic links are not followed
// into folders.
Files Snapshot(const std::string& folder, Entries entries = Entries::All);

// The names directly in `folder`, sorted, hidden ones included.
std::vector<std::string> NamesIn(const std::string& folder);
// The same for a folder of any path length, listed by the system's own calls
// (the C++ library's listing keeps to MAX_PATH on Windows); folders left out.
std::vector<std::string> FileNamesIn(const std::string& folder);

// Equality of two snapshots for EXPECT_PRED_FORMAT2, naming the entries that
// only one side has and the files that differ, with their bytes in hex.
::testing::AssertionResult SameFiles(const char* firstExpr, const char* secondExpr,
                                     const Files& first, const Files& second);

}  // namespace mobconv::test

#define EXPECT_FILES(first, second) EXPECT_PRED_FORMAT2(::mobconv::test::SameFiles, first, second)
