#include "app/app_title.h"

#include <QCoreApplication>

namespace mobconv {

namespace {

QString& Title() {
    static QString title;
    return title;
}

}  // namespace

QString ApplicationTitle() { return Title(); }

void SetApplicationTitle(const QString& title) {
    Title() = title;
    // Kept as the application name rather than the display name: Qt appends
    // a display name to every window caption on X11, and the main window's
    // caption must stay as designed.
    QCoreApplication::setApplicationName(title);
}

TitledArguments::TitledArguments(int argc, char** argv, std::string title)
    : title_(std::move(title)) {
    values_.push_back(title_.data());
    for (int i = 1; i < argc; ++i) values_.push_back(argv[i]);
    count_ = static_cast<int>(values_.size());
    values_.push_back(nullptr);
}

}  // namespace mobconv
