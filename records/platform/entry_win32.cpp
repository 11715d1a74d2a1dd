// wmain, linked with -municode: the arguments come as UTF-16.
#include <string>
#include <vector>

#include "records/platform/entry.h"
#include "records/platform/process.h"
#include "records/platform/wide_text_win32.h"

// Turns the UTF-16 arguments into UTF-8 strings and runs the program on a null-terminated array of
// pointers to them.
int wmain(int argc, wchar_t** argv) {
    mobconv::platform::SetUpProcess();
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(mobconv::platform::Narrow(argv[i]));
    std::vector<char*> pointers;
    // Taken only when `args` is full: growing it could move the strings and leave pointers
    // dangling.
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return mobconv::platform::ProgramMain(argc, pointers.data());
}
