// The platform's entry point hands the program its arguments as UTF-8 (on
// POSIX as the system gave them, on Windows converted from UTF-16, so that
// no name is lost to the ANSI code page) after SetUpProcess().
#pragma once

namespace mobconv::platform {

// Defined by the program that links an entry point: its whole run, giving
// the exit status.
int ProgramMain(int argc, char** argv);

}  // namespace mobconv::platform
