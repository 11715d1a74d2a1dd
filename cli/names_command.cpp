// mobconv-cli names SOURCE [--dir DIR]: the "リストの作成" job.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/folders.h"
#include "cli/help_examples.h"
#include "cli/language.h"
#include "jobs/name_list_builder.h"

namespace mobconv::cli {

void AddNamesCommand(CLI::App& app, ChosenCommand& chosen) {
    struct Arguments {
        std::string source;
        std::string dir;
    };
    // Shared, because the parser writes into these fields after this function has returned; the
    // callbacks hold the copies that keep them alive.
    auto args = std::make_shared<Arguments>();
    CLI::App* command = app.add_subcommand("names", std::string(Say(texts::kNamesCommand)));
    command->add_option("SOURCE", args->source, std::string(Say(texts::kSourceArgument)))
        ->required();
    AddDirOption(*command, args->dir);
    AddCommonParts(*command, chosen, NamesExample(ExamplesFolder()));
    // Runs during parsing and only records the choice; the list is made when `chosen.run` is
    // called. `chosen` is held by reference and so must outlive the parse, while the inner
    // function has its own share of `args`.
    command->callback([args, &chosen] {
        chosen.dir = args->dir;
        chosen.run = [args](const JobContext& context) {
            return MakeNameList(args->source, ProgramFolder(args->dir), context);
        };
    });
}

}  // namespace mobconv::cli
