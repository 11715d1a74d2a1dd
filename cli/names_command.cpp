// mobconv-cli names SOURCE [--dir DIR]: the "リストの作成" job.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands.h"
#include "cli/folders.h"
#include "jobs/name_list_builder.h"

namespace mobconv::cli {

void AddNamesCommand(CLI::App& app, Job& job) {
    struct Arguments {
        std::string source;
        std::string dir;
    };
    auto args = std::make_shared<Arguments>();
    CLI::App* command =
        app.add_subcommand("names", "Build the name list DIR/mob_jp.txt from SOURCE");
    command->add_option("SOURCE", args->source, "Comma-record file: id,NAME,Japanese name,...")
        ->required();
    AddDirOption(*command, args->dir);
    command->callback([args, &job] {
        job = [args] { return MakeNameList(args->source, ProgramFolder(args->dir)); };
    });
}

}  // namespace mobconv::cli
