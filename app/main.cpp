// The program mobconv: the application, its title and the main window.
#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "app/program_folder.h"
#include "app/qt_translations.h"
#include "app/title_rule.h"
#include "app/unit1.h"
#include "records/platform/process.h"

namespace {

// Our own icon, at every size drawn of it.
QIcon ProgramIcon() {
    QIcon icon;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList(QDir::Files)) {
        icon.addFile(QStringLiteral(":/icons/") + file);
    }
    return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
    mobconv::platform::SetUpProcess();
    // Where the system can't tell the executable's path, the name it was
    // started by still gives a title; the show event reports the missing folder.
    const std::string title = mobconv::TitleFromExecutable(
        mobconv::ExecutablePath().value_or(argc > 0 && argv[0] != nullptr ? argv[0] : ""));
    mobconv::TitledArguments arguments(argc, argv, title);
    QApplication application(arguments.Count(), arguments.Values());
    mobconv::SetApplicationTitle(QString::fromStdString(title));
    QApplication::setWindowIcon(ProgramIcon());
    mobconv::LoadQtTranslations(application);

    mobconv::QtDialogs dialogs;
    mobconv::TForm1 form(dialogs);
    mobconv::Form1 = &form;
    form.show();
    // Active from the start, so that the focus is in the first path field.
    form.activateWindow();
    const int status = QApplication::exec();
    mobconv::Form1 = nullptr;
    return status;
}
