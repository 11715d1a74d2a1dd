// How the command line names the program folder and the database folder.
#pragma once

#include <string>

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace mobconv::cli {

// The program folder that the jobs read and write in: `dir` as WithSeparator
// (records/paths.h) makes it, or, when --dir was not given (`dir` empty), the
// current folder as a full path, as the window's program folder would be.
std::string ProgramFolder(const std::string& dir);

// Adds "--dir DIR" to a subcommand. An empty DIR is a usage error: it names
// no folder, and the current folder is what leaving the option out means.
void AddDirOption(CLI::App& command, std::string& dir);

// Refuses an empty folder argument as a usage error, for the same reason.
CLI::Validator NonEmptyFolder();

}  // namespace mobconv::cli
