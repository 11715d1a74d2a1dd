// How the command line names the program folder and the database folder.
#pragma once

#include <string>
#include <string_view>

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace mobconv::cli {

// The program folder that the jobs read and write in: `dir` as WithSeparator
// (records/folder_paths.h) makes it, or, when --dir was not given (`dir` empty), the
// empty prefix, which names the current folder however deep it lies.
std::string ProgramFolder(const std::string& dir);

// A program folder as a message names it: the full path, ending with its
// separator also for the current folder ("./" when the system cannot name it).
std::string ShownFolder(const std::string& folder);

// Whether something other than a folder is at `path` (a file, a device).
bool NamesAFile(const std::string& path);

// Adds "--dir DIR" to a subcommand. An empty DIR is a usage error: with the
// separator appended it would name the root folder.
void AddDirOption(CLI::App& command, std::string& dir);

// Refuses an empty folder argument as a usage error, for the same reason.
// The parser's error then holds the argument's name, ": " and this mark.
CLI::Validator NonEmptyFolder();
inline constexpr std::string_view kEmptyFolderMark = "empty folder name";

}  // namespace mobconv::cli
