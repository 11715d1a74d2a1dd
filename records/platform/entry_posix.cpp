#include <clocale>

#include "records/platform/entry.h"
#include "records/platform/process.h"

int main(int argc, char** argv) {
    mobconv::platform::SetUpProcess();
    // The whole locale, as the window takes it: the system's error texts in
    // the user's language, messages in the terminal's encoding. No byte rule
    // of the jobs asks the locale.
    std::setlocale(LC_ALL, "");
    return mobconv::platform::ProgramMain(argc, argv);
}
