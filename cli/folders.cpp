#include "cli/folders.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "cli/cli_texts.h"
#include "cli/language.h"
#include "records/file_system.h"
#include "records/folder_paths.h"
#include "records/text/path_text.h"

namespace mobconv::cli {

std::string ProgramFolder(const std::string& dir) {
    // The current folder as the empty prefix: its full name may be longer than
    // the system takes in a path, or gone (a folder deleted meanwhile).
    if (dir.empty()) return {};
    return WithSeparator(dir);
}

std::string ShownFolder(const std::string& folder) {
    if (!folder.empty()) return fs::FullPath(folder);
    const std::string current = fs::FullPath(folder);
    return current.empty() ? "./" : WithSeparator(current);
}

bool NamesAFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(text::PathOf(path), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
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
