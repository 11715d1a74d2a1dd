// The subcommands of mobconv-cli, one file each. A subcommand registers its
// arguments on the program's parser and, when it is the one chosen, leaves its
// job in `chosen`; main runs it after parsing, so that a job's failure is
// never taken for a usage error and parsing never touches a file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "jobs/job_context.h"

namespace CLI {
class App;
}

namespace mobconv::cli {

struct ChosenCommand {
    // Runs the job with `context` (its threads and the front end's sink,
    // which hears its counts): gives its closing message (code page 932).
    std::function<std::string(const JobContext& context)> run;
    // A line (UTF-8) that follows the job's failure; none when empty.
    std::function<std::string()> failureHint;
    // --dir as given; empty without it.
    std::string dir;
    bool quiet = false;
    // --threads as given; the jobs' own choice without it.
    JobThreads threads;
};

void AddNamesCommand(CLI::App& app, ChosenCommand& chosen);
void AddConvertCommand(CLI::App& app, ChosenCommand& chosen);
void AddSurveyCommand(CLI::App& app, ChosenCommand& chosen);

// What every subcommand has: -q/--quiet, --threads N, and its example and
// the exit statuses at the end of its --help.
void AddCommonParts(CLI::App& command, ChosenCommand& chosen, const std::string& example);
// Each line of `lines` indented by two blanks, as the help sets examples.
std::string Indented(std::string_view lines);
// The parser's error for a --threads value out of range holds the option's
// name, ": ", this mark and the value.
inline constexpr std::string_view kThreadCountMark = "thread count out of range: ";
inline constexpr int kMostThreadsAsked = 256;

}  // namespace mobconv::cli
