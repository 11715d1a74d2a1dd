#include "cli/folders.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "records/path_text.h"
#include "records/paths.h"

namespace mobconv::cli {

std::string ProgramFolder(const std::string& dir) {
    if (!dir.empty()) return WithSeparator(dir);
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    // A current folder that has been deleted has no name; "./" still names it.
    if (ec) return "./";
    return WithSeparator(TextOf(current));
}

void AddDirOption(CLI::App& command, std::string& dir) {
    command
        .add_option("--dir", dir,
                    "Program folder to read and write in (default: the current folder)")
        ->type_name("DIR")
        ->check(NonEmptyFolder());
}

CLI::Validator NonEmptyFolder() {
    return CLI::Validator(
        [](const std::string& value) {
            return value.empty() ? std::string("the folder name is empty") : std::string();
        },
        "", "non-empty folder");
}

}  // namespace mobconv::cli
