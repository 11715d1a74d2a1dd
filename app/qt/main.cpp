// The program mobconv: the application, its title and the main window.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>

#include "app/form/form_texts.h"
#include "app/form/title.h"
#include "app/qt/app_title.h"
#include "app/qt/dialogs.h"
#include "app/qt/form_widget.h"
#include "app/qt/qt_translations.h"
#include "records/platform/process.h"
#include "records/platform/program_path.h"

namespace {

// Our own icon, at every size drawn of it.
QIcon ProgramIcon() {
    QIcon icon;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList(QDir::Files)) {
        icon.addFile(QStringLiteral(":/icons/") + file);
    }
    return icon;
}

// Without a display, and with no platform chosen that needs none
// (QT_QPA_PLATFORM=offscreen), Qt would abort in QApplication's constructor.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay()) {
        std::fputs(mobconv::window_texts::kNoDisplay, stderr);
        return 1;
    }
    mobconv::platform::SetUpProcess();
    // Where the system can't tell the executable's path, the name it was
    // started by still gives a title; the show event reports the missing folder.
    std::string executable = mobconv::platform::ProgramPath();
    if (executable.empty() && argc > 0 && argv[0] != nullptr) executable = argv[0];
    const std::string title = mobconv::form::TitleFromExecutable(executable);
    mobconv::TitledArguments arguments(title);
    QApplication application(arguments.Count(), arguments.Values());
    mobconv::SetApplicationTitle(title);
    QApplication::setWindowIcon(ProgramIcon());
    mobconv::LoadQtTranslations(application);

    mobconv::QtDialogs dialogs;
    mobconv::FormWidget form(dialogs);
    form.show();
    // Active from the start, so that the focus is in the first path field.
    form.activateWindow();
    return QApplication::exec();
}
