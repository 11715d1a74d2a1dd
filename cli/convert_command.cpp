// mobconv-cli convert STATDB [--dir DIR]: the "日本語化" job.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands.h"
#include "cli/folders.h"
#include "jobs/stat_converter.h"

namespace mobconv::cli {

void AddConvertCommand(CLI::App& app, Job& job) {
    struct Arguments {
        std::string statDb;
        std::string dir;
    };
    auto args = std::make_shared<Arguments>();
    CLI::App* command = app.add_subcommand(
        "convert",
        "Put the Japanese names of DIR/mob_jp.txt into STATDB; writes DIR/mob_jp_stat_db.txt "
        "and DIR/Error.txt");
    command->add_option("STATDB", args->statDb, "English stat database")->required();
    AddDirOption(*command, args->dir);
    command->callback([args, &job] {
        job = [args] { return ConvertStatDb(args->statDb, ProgramFolder(args->dir)); };
    });
}

}  // namespace mobconv::cli
