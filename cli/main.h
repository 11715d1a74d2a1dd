// The program behind the platform's entry point, which hands it the arguments
// as UTF-8 (on Linux: as the system gave them).
#pragma once

namespace mobconv::cli {

// Parses the arguments, runs the chosen job and reports; gives the exit status.
int Main(int argc, char** argv);

}  // namespace mobconv::cli
