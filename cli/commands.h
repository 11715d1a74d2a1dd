// The subcommands of mobconv-cli, one file each. A subcommand registers its
// arguments on the program's parser and, when it is the one chosen, leaves its
// job in `job`; main runs it after parsing, so that a job's failure is never
// taken for a usage error and parsing never touches a file.
#pragma once

#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace mobconv::cli {

// Runs one job and gives its closing message (code page 932).
using Job = std::function<std::string()>;

void AddNamesCommand(CLI::App& app, Job& job);
void AddConvertCommand(CLI::App& app, Job& job);
void AddSurveyCommand(CLI::App& app, Job& job);

}  // namespace mobconv::cli
