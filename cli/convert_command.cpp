// mobconv-cli convert STATDB [--dir DIR]: the "日本語化" job.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/folders.h"
#include "cli/help_examples.h"
#include "cli/language.h"
#include "cli/messages.h"
#include "jobs/stat_converter.h"
#include "records/core_texts.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/terminal.h"

namespace mobconv::cli {
namespace {

// The hint after a failure when the name list is missing: the usual cause is
// that the names job has not been run in this folder yet.
std::string NameListHint(const std::string& dir) {
    const std::string nameList = ProgramFolder(dir) + std::string(mobconv::texts::kNameListFile);
    try {
        fs::StampOf(nameList);
        return {};
    } catch (const Exception&) {
    }
    std::string dirArgument;
    if (!dir.empty()) {
        const std::string word = platform::ShellWord(dir);
        dirArgument =
            Fill(word.starts_with('-') ? texts::kDirArgumentJoined : texts::kDirArgument, {word});
    }
    return Say(texts::kMakeNameListFirst, {PathInMessage(nameList, dir.empty()), dirArgument});
}

}  // namespace

void AddConvertCommand(CLI::App& app, ChosenCommand& chosen) {
    struct Arguments {
        std::string statDb;
        std::string dir;
    };
    auto args = std::make_shared<Arguments>();
    CLI::App* command = app.add_subcommand("convert", std::string(Say(texts::kConvertCommand)));
    command->add_option("STATDB", args->statDb, std::string(Say(texts::kEnglishStatDbArgument)))
        ->required();
    AddDirOption(*command, args->dir);
    AddCommonParts(*command, chosen, ConvertExample(ExamplesFolder()));
    command->callback([args, &chosen] {
        chosen.dir = args->dir;
        chosen.run = [args](const JobContext& context) {
            return ConvertStatDb(args->statDb, ProgramFolder(args->dir), context);
        };
        chosen.failureHint = [args] { return NameListHint(args->dir); };
    });
}

}  // namespace mobconv::cli
