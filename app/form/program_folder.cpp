/*
 * Turns the executable's path into the folder that jobs write to. WindowFolder chains the steps:
 * AppDirOf cuts off the file name, siteOf describes the folder, and WindowFolderFor keeps or
 * replaces it. Failures leave as exceptions whose texts are converted from UTF-8 to code page 932.
 * No result is stored here; KnownAppDir checks the value its caller keeps.
 */
#include "app/form/program_folder.h"

#include "app/form/form_texts.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/folder_paths.h"
#include "records/platform/cp932.h"
#include "records/platform/separators.h"
#include "records/platform/system_error.h"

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

bool IsSystemFolder(std::string_view folder, const platform::FolderSite& site) {
    if (site.ownedByAnotherUser) return true;
    // The folder's own name: its separator dropped first.
    if (!folder.empty() && platform::FolderLength(folder) == folder.size()) folder.remove_suffix(1);
    const std::string name = NamePart(folder);
    return name == "bin" || name == "sbin";
}

std::string WindowFolderFor(const std::string& programFolder, const platform::FolderSite& site) {
    if (!site.keepsUserData || !IsSystemFolder(programFolder, site)) return programFolder;
    // An empty home would otherwise give a "mobconv" folder directly under the root.
    if (site.userDataHome.empty()) FailNoProgramFolder();
    return site.userDataHome + std::string(fs::kSeparator) + "mobconv" +
           std::string(fs::kSeparator);
}

std::string WindowFolder(const std::string& executablePath,
                         const std::function<platform::FolderSite(const std::string&)>& siteOf) {
    const std::string programFolder = AppDirOf(executablePath);
    std::string folder = WindowFolderFor(programFolder, siteOf(programFolder));
    // A kept program folder already holds the executable; only the replacement may need making.
    if (folder != programFolder) {
        try {
            platform::MakeFolders(folder);
        } catch (const platform::SystemError& error) {
            throw EFCreateError(FillTemplate(platform::Utf8ToCp932(window_texts::kNoUserFolder),
                                             platform::Utf8ToCp932(folder),
                                             TrimSystemText(fs::FailureText(error))));
        }
    }
    return folder;
}

const std::string& KnownAppDir(const std::string& appDir) {
    if (appDir.empty()) FailNoProgramFolder();
    return appDir;
}

}  // namespace mobconv::form
