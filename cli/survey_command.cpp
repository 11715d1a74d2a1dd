// mobconv-cli survey STATDB DBFOLDER [--full] [--dir DIR]: the "レポート作成" job.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/folders.h"
#include "cli/help_examples.h"
#include "cli/language.h"
#include "jobs/survey.h"
#include "records/folder_paths.h"

namespace mobconv::cli {

void AddSurveyCommand(CLI::App& app, ChosenCommand& chosen) {
    struct Arguments {
        std::string statDb;
        std::string databaseFolder;
        bool full = false;
        std::string dir;
    };
    // Outlives this function through the callbacks' copies, since the parser fills the fields only
    // later.
    auto args = std::make_shared<Arguments>();
    CLI::App* command = app.add_subcommand("survey", std::string(Say(texts::kSurveyCommand)));
    command->add_option("STATDB", args->statDb, std::string(Say(texts::kDefiningStatDbArgument)))
        ->required();
    // An empty folder name is refused while parsing, as a validation error that UsageErrorText
    // puts into words, so the job is never started with one.
    command
        ->add_option("DBFOLDER", args->databaseFolder,
                     std::string(Say(texts::kDatabaseFolderArgument)))
        ->required()
        ->check(NonEmptyFolder());
    // Takes no value: its presence sets `full`, and without it the report is the short one.
    command->add_flag("--full", args->full, std::string(Say(texts::kFullFlag)));
    AddDirOption(*command, args->dir);
    AddCommonParts(*command, chosen, SurveyExample(ExamplesFolder()));
    // Parsing only stores the job in `chosen`, which must still exist then. The folder's
    // separator, the program folder and the report mode are worked out when `run` is called, from
    // the arguments it shares.
    command->callback([args, &chosen] {
        chosen.dir = args->dir;
        chosen.run = [args](const JobContext& context) {
            return RunSurvey(args->statDb, WithSeparator(args->databaseFolder),
                             ProgramFolder(args->dir),
                             args->full ? ReportMode::Full : ReportMode::Short, context);
        };
    });
}

}  // namespace mobconv::cli
