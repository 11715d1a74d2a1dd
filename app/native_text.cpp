/*
 * Converts between Qt strings and the program's byte strings: paths are UTF-8 both ways, while
 * display text comes from code page 932.
 */
#include "app/native_text.h"

#include <QByteArray>

#include "records/cp932.h"
#include "records/file_system.h"

namespace mobconv {

std::string NativePath(const QString& text) { return text.toUtf8().toStdString(); }

QString FromNativePath(std::string_view path) {
    // The length is passed because a string_view need not end in a null byte.
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

QString FolderFieldText(const QString& folder) { return folder + FromNativePath(fs::kSeparator); }

QString DisplayText(std::string_view cp932) { return QString::fromStdString(Cp932ToUtf8(cp932)); }

}  // namespace mobconv
