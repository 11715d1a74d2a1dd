#include <windows.h>

#include "records/platform/process.h"

namespace mobconv::platform {

void SetUpProcess() {
    // DLLs loaded by name from the system folder only, first of all: the
    // programs are started from wherever their zip was unpacked, often
    // beside other downloads, and a DLL that is not one of the system's
    // known DLLs (one that a system DLL loads later) would else be looked
    // for in the program's own folder first. The imports that load before
    // this are all known DLLs (tests/packaging checks the import tables).
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // No box of the system's for a drive without a disk: the open fails and
    // the job reports it like any other failure.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace mobconv::platform
