// The Windows entry point: the arguments come as UTF-16 (wmain, linked with
// -municode), so that no name is lost to the ANSI code page.
#include <string>
#include <vector>

#include "cli/main.h"
#include "records/wide_text_win32.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(mobconv::win32::Narrow(argv[i]));
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return mobconv::cli::Main(argc, pointers.data());
}
