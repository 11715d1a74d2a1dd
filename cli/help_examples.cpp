/*
 * Builds the help's example command lines from shared pieces, with the sample files' paths as
 * shell words. The folder that ExamplesFolder finds is handed to the other functions, which join
 * their lines with "\n" and leave the last one open for the caller.
 */
#include "cli/help_examples.h"

#include <filesystem>
#include <system_error>

#include "cli/cli_texts.h"
#include "cli/messages.h"
#include "records/folder_paths.h"
#include "records/platform/program_path.h"
#include "records/platform/separators.h"
#include "records/platform/terminal.h"
#include "records/text/path_text.h"

namespace mobconv::cli {
namespace {

namespace sfs = std::filesystem;

// A file of the sample data as one word of the platform's shell.
std::string Sample(const std::string& folder, std::string_view name) {
    // The joined path is quoted as a whole, so a space in the folder does not split the argument.
    return platform::ShellWord(folder + std::string(platform::kSeparator) + std::string(name));
}

// Leaves out the line that makes the output folder, so that ProgramExamples, which has it from
// NamesExample, shows it once.
std::string SurveyLine(const std::string& folder) {
    return Fill(texts::kSurveyExample,
                {Sample(folder, "mob_stat_db.txt"), Sample(folder, "database")});
}

}  // namespace

std::string ExamplesFolder() {
    const std::string program = platform::ProgramPath();
    if (program.empty()) return std::string(texts::kExamplesFolder);
    const sfs::path folder = text::PathOf(FolderPart(program));
    std::error_code ec;
    const sfs::path beside = folder / text::PathOf(texts::kExamplesFolder);
    if (sfs::is_directory(beside, ec)) {
        // The relative name is looked up from the current folder. If nothing is there, the
        // comparison fails with an error code, not an exception, and the full path is used.
        if (sfs::equivalent(beside, text::PathOf(texts::kExamplesFolder), ec)) {
            return std::string(texts::kExamplesFolder);
        }
        return text::TextOf(beside.lexically_normal());
    }
    // Taken from the program's folder, not the current one; normalizing removes any ".." steps
    // from the shown path.
    const sfs::path installed =
        (folder / text::PathOf(MOBCONV_INSTALLED_EXAMPLES)).lexically_normal();
    if (sfs::is_directory(installed, ec)) return text::TextOf(installed);
    return std::string(texts::kExamplesFolder);
}

std::string NamesExample(const std::string& folder) {
    return std::string(texts::kMakeOutFolder) + "\n" +
           Fill(texts::kNamesExample, {Sample(folder, "mob_names.txt")});
}

std::string ConvertExample(const std::string& folder) {
    return NamesExample(folder) + "\n" +
           Fill(texts::kConvertExample, {Sample(folder, "mob_stat_db.txt")});
}

std::string SurveyExample(const std::string& folder) {
    return std::string(texts::kMakeOutFolder) + "\n" + SurveyLine(folder);
}

std::string ProgramExamples(const std::string& folder) {
    return ConvertExample(folder) + "\n" + SurveyLine(folder);
}

}  // namespace mobconv::cli
