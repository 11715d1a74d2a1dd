#include <clocale>
#include <csignal>

#include "cli/main.h"

int main(int argc, char** argv) {
    // A file-size limit then makes a write fail with a message instead of
    // killing the process halfway through replacing a file.
    std::signal(SIGXFSZ, SIG_IGN);
    // The whole locale, as the window takes it: the system's error texts in
    // the user's language, messages in the terminal's encoding. No byte rule
    // of the jobs asks the locale.
    std::setlocale(LC_ALL, "");
    return mobconv::cli::Main(argc, argv);
}
