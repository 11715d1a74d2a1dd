/*
 * Gives a subcommand its shared options and help footer; --threads is checked during parsing, so a
 * bad count is refused before a job runs.
 */
#include <CLI/CLI.hpp>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/language.h"

namespace mobconv::cli {

namespace {

CLI::Validator ThreadCount() {
    return CLI::Validator(
        [](const std::string& value) {
            int count = 0;
            for (const char c : value) {
                // Testing count before it grows keeps it within int: 2570 stops at its last digit,
                // since 257 is already over 256.
                if (c < '0' || c > '9' || count > kMostThreadsAsked) {
                    count = 0;
                    break;
                }
                count = count * 10 + (c - '0');
            }
            // An empty result means valid to the parser; an empty value leaves count at 0 and is
            // refused.
            if (count >= 1 && count <= kMostThreadsAsked) return std::string();
            return std::string(kThreadCountMark) + value;
        },
        "", "thread count");
}

}  // namespace

std::string Indented(std::string_view lines) {
    std::string out = "  ";
    for (const char c : lines) {
        out += c;
        if (c == '\n') out += "  ";
    }
    return out;
}

void AddCommonParts(CLI::App& command, ChosenCommand& chosen, const std::string& example) {
    // The parser keeps references into chosen, which must outlive parsing.
    command.add_flag("-q,--quiet", chosen.quiet, std::string(Say(texts::kQuietFlag)));
    command.add_option("--threads", chosen.threads.count, std::string(Say(texts::kThreadsOption)))
        ->type_name("N")
        ->check(ThreadCount());
    command.footer(std::string(Say(texts::kExampleHead)) + "\n" + Indented(example) + "\n\n" +
                   std::string(Say(texts::kExitStatuses)));
}

}  // namespace mobconv::cli
