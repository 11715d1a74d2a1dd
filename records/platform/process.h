// What every program of ours sets up before anything else.
#pragma once

namespace mobconv::platform {

// A write past a file-size limit then fails with its error instead of ending
// the process halfway through replacing a file (SIGXFSZ on POSIX; Windows has
// no such signal). On Windows, DLLs are then loaded by name from the system
// folder only, never from the program's own folder.
void SetUpProcess();

}  // namespace mobconv::platform
