// The program mobconv: the application, its title and the main window.
#include <QApplication>
#include <csignal>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "app/native_text.h"
#include "app/unit1.h"

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
    // A file-size limit then makes a write fail with its error, shown like any
    // other, instead of killing the process with a half-written file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication application(argc, argv);
    mobconv::SetApplicationTitle(
        QString::fromStdString(mobconv::TitleFromExecutable(mobconv::ExecutablePath())));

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
