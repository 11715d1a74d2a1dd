#include <CLI/CLI.hpp>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/language.h"

namespace mobconv::cli {

void AddCommonParts(CLI::App& command, ChosenCommand& chosen, std::string_view example) {
    command.add_flag("-q,--quiet", chosen.quiet, std::string(Say(texts::kQuietFlag)));
    command.footer(std::string(Say(texts::kExampleHead)) + "\n  " + std::string(example) + "\n\n" +
                   std::string(Say(texts::kExitStatuses)));
}

}  // namespace mobconv::cli
