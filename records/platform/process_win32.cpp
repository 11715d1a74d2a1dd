#include <windows.h>

#include "records/platform/process.h"

namespace mobconv::platform {

// No box of the system's for a drive without a disk: the open fails and the
// job reports it like any other failure.
void SetUpProcess() { ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

}  // namespace mobconv::platform
