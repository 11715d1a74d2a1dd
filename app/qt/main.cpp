// The program mobconv: the application, its title and the main window.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/form/form_texts.h"
#include "app/form/program_arguments.h"
#include "app/form/title.h"
#include "app/qt/app_title.h"
#include "app/qt/dialogs.h"
#include "app/qt/form_widget.h"
#include "app/qt/qt_translations.h"
#include "records/platform/cp932.h"
#include "records/platform/process.h"
#include "records/platform/program_path.h"
#include "records/platform/terminal.h"
#include "records/platform/user_language.h"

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

// The answer line by line in the terminal's codeset, as mobconv-cli writes
// its help; 1 when stdout refuses it.
int PrintAnswer(std::string_view text) {
    std::setlocale(LC_ALL, "");
    if (text.ends_with('\n')) text.remove_suffix(1);
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        mobconv::platform::WriteLine(stdout,
                                     mobconv::platform::Utf8ToCp932(text.substr(from, end - from)));
        from = end + 1;
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // --version and --help answer on stdout, with or without a display.
    const auto answer = mobconv::form::ArgumentAnswer(
        argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt, MOBCONV_VERSION,
        mobconv::platform::UserReadsJapanese());
    if (answer) return PrintAnswer(*answer);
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
