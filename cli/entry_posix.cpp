#include <clocale>
#include <csignal>

#include "cli/main.h"

int main(int argc, char** argv) {
    // A file-size limit then makes a write fail with a message instead of
    // killing the process halfway through replacing a file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the character type: messages go out in the terminal's encoding,
    // while the system's error texts and all byte handling stay as in "C".
    std::setlocale(LC_CTYPE, "");
    return mobconv::cli::Main(argc, argv);
}
