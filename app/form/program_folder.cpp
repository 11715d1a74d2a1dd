#include "app/form/program_folder.h"

#include "app/form/form_texts.h"
#include "records/errors.h"
#include "records/folder_paths.h"
#include "records/platform/cp932.h"

namespace mobconv::form {

namespace {

[[noreturn]] void FailNoProgramFolder() {
    throw Exception(platform::Utf8ToCp932(window_texts::kNoProgramFolder));
}

}  // namespace

std::string AppDirOf(std::string_view executablePath) {
    std::string folder = FolderPart(executablePath);
    if (folder.empty()) FailNoProgramFolder();
    return folder;
}

void FailUnusableFolder(const std::string& folder, std::string_view systemText) {
    throw EFOpenError(FillTemplate(platform::Utf8ToCp932(window_texts::kUnusableFolder),
                                   platform::Utf8ToCp932(folder), TrimSystemText(systemText)));
}

const std::string& KnownAppDir(const std::string& appDir) {
    if (appDir.empty()) FailNoProgramFolder();
    return appDir;
}

}  // namespace mobconv::form
