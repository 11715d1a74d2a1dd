// The subcommands of mobconv-cli, one file each. A subcommand registers its
// arguments on the program's parser and, when it is the one chosen, leaves its
// job in `chosen`; main runs it after parsing, so that a job's failure is
// never taken for a usage error and parsing never touches a file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace mobconv::cli {

struct ChosenCommand {
    // Runs the job: gives its closing message (code page 932) and leaves the
    // summary line (UTF-8) in `summary`.
    std::function<std::string(std::string& summary)> run;
    // A line (UTF-8) that follows the job's failure; none when empty.
    std::function<std::string()> failureHint;
    // --dir as given; empty without it.
    std::string dir;
    bool quiet = false;
};

void AddNamesCommand(CLI::App& app, ChosenCommand& chosen);
void AddConvertCommand(CLI::App& app, ChosenCommand& chosen);
void AddSurveyCommand(CLI::App& app, ChosenCommand& chosen);

// What every subcommand has: -q/--quiet, and its example and the exit
// statuses at the end of its --help.
void AddCommonParts(CLI::App& command, ChosenCommand& chosen, std::string_view example);

}  // namespace mobconv::cli
