/*
 * Converts paths through UTF-8 both ways, and tests a dialog's starting folder by converting it
 * there and back.
 */
#include "app/qt/native_text.h"

#include <QByteArray>
#include <filesystem>
#include <system_error>

#include "app/form/program_folder.h"
#include "records/file_system.h"
#include "records/folder_paths.h"
#include "records/platform/cp932.h"

namespace mobconv {

std::string NativePath(const QString& text) { return text.toUtf8().toStdString(); }

QString FromNativePath(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

QString DialogFolder(std::string_view folder) {
    std::size_t length = folder.size();
    for (;;) {
        const std::string_view part = folder.substr(0, length);
        const QString text = FromNativePath(part);
        // Invalid UTF-8 decodes to U+FFFD, so a byte FF comes back as EF BF BD and the comparison
        // fails; an empty part matches, which keeps length - 1 below from wrapping.
        if (NativePath(text) == part) return text;
        length = platform::FolderLength(part.substr(0, length - 1));
    }
}

void RequireFolderToSelect(const std::string& folder) {
    std::error_code failure;
    // The status is dropped; the error code alone decides.
    static_cast<void>(std::filesystem::status(std::filesystem::path(folder), failure));
    if (failure) form::FailUnusableFolder(folder, fs::SystemErrorText(failure.value()));
}

QString DisplayText(std::string_view cp932) {
    return QString::fromStdString(platform::Cp932ToUtf8(cp932));
}

}  // namespace mobconv
