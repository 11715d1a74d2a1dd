// mobconv-cli survey STATDB DBFOLDER [--full] [--dir DIR]: the "レポート作成" job.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/folders.h"
#include "cli/summary.h"
#include "jobs/survey.h"

namespace mobconv::cli {

void AddSurveyCommand(CLI::App& app, ChosenCommand& chosen) {
    struct Arguments {
        std::string statDb;
        std::string databaseFolder;
        bool full = false;
        std::string dir;
    };
    auto args = std::make_shared<Arguments>();
    CLI::App* command = app.add_subcommand(
        "survey",
        "List the names in the database files of DBFOLDER that STATDB does not define; "
        "writes DIR/mobReport.txt");
    command->add_option("STATDB", args->statDb, "Stat database that defines the names")->required();
    command->add_option("DBFOLDER", args->databaseFolder, "Folder of the eight database files")
        ->required()
        ->check(NonEmptyFolder());
    command->add_flag("--full", args->full,
                      "Report the whole record of each finding instead of the name alone");
    AddDirOption(*command, args->dir);
    AddCommonParts(*command, chosen, texts::kSurveyExample);
    command->callback([args, &chosen] {
        chosen.run = [args](std::string& summary) {
            SurveyCounts counts;
            std::string closing = RunSurvey(
                args->statDb, WithSeparator(args->databaseFolder), ProgramFolder(args->dir),
                args->full ? ReportMode::Full : ReportMode::Short, &counts);
            summary = SurveySummary(counts);
            return closing;
        };
    });
}

}  // namespace mobconv::cli
