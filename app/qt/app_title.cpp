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

TitledArguments::TitledArguments(int argc, char** argv, std::string title)
    : title_(std::move(title)) {
    values_.push_back(title_.data());
    for (int i = 1; i < argc; ++i) values_.push_back(argv[i]);
    count_ = static_cast<int>(values_.size());
    values_.push_back(nullptr);
}

}  // namespace mobconv
