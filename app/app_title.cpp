#include "app/app_title.h"

#include <QCoreApplication>
#include <algorithm>

#include "records/paths.h"

namespace mobconv {

namespace {

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string TitleFromExecutable(std::string_view executablePath) {
    std::string title = NamePart(executablePath);
    title.resize(std::min(title.size(), title.find('.')));
    for (std::size_t i = 0; i < title.size(); ++i)
        title[i] = i == 0 ? AsciiUpper(title[i]) : AsciiLower(title[i]);
    return title;
}

// Kept as the application name rather than the display name: Qt appends a
// display name to every window caption on X11, and the main window's caption
// must stay as designed.
QString ApplicationTitle() { return QCoreApplication::applicationName(); }

void SetApplicationTitle(const QString& title) { QCoreApplication::setApplicationName(title); }

}  // namespace mobconv
