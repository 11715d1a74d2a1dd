#include "app/qt/app_title.h"

#include <QCoreApplication>

#include "app/form/title.h"

namespace mobconv {

void SetApplicationTitle(const std::string& title) {
    form::SetApplicationTitle(title);
    // Kept as the application name rather than the display name: Qt appends
    // a display name to every window caption on X11, and the main window's
    // caption must stay as designed.
    QCoreApplication::setApplicationName(QString::fromStdString(title));
}

TitledArguments::TitledArguments(std::string title) : title_(std::move(title)) {
    values_ = {title_.data(), nullptr};
    count_ = 1;
}

}  // namespace mobconv
