/*
 * Maps each expected failure to its Windows error code; a missing file and a missing folder
 * differ, the two folder cases don't.
 */
#include <windows.h>

#include "tests/support/platform.h"

namespace mobconv::test {

int SystemCode(SystemFailure failure) {
    switch (failure) {
        case SystemFailure::MissingFile:
            return ERROR_FILE_NOT_FOUND;
        case SystemFailure::MissingFolder:
            return ERROR_PATH_NOT_FOUND;
        case SystemFailure::FolderAsFile:
        case SystemFailure::FolderInTheWay:
            return ERROR_ACCESS_DENIED;
    }
    return 0;
}

}  // namespace mobconv::test
