#include "cli/folders.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "cli/cli_texts.h"
#include "cli/language.h"
#include "records/file_system.h"
#include "records/path_text.h"
#include "records/paths.h"

namespace mobconv::cli {

std::string WithSeparator(const std::string& folder) {
    if (!folder.empty() && FolderLength(folder) == folder.size()) return folder;
    return folder + std::string(fs::kSeparator);
}

std::string ProgramFolder(const std::string& dir) {
    if (!dir.empty()) return WithSeparator(dir);
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    // A current folder that has been deleted has no name; "./" still names it.
    if (ec) return "./";
    return WithSeparator(TextOf(current));
}

void AddDirOption(CLI::App& command, std::string& dir) {
    command.add_option("--dir", dir, std::string(Say(texts::kDirOption)))
        ->type_name("DIR")
        ->check(NonEmptyFolder());
}

CLI::Validator NonEmptyFolder() {
    return CLI::Validator(
        [](const std::string& value) {
            // The parser puts the argument's name before this; the usage
            // error is then told in full from the catalogue.
            return value.empty() ? std::string(kEmptyFolderMark) : std::string();
        },
        "", "non-empty folder");
}

}  // namespace mobconv::cli
