/*
 * Maps each expected failure to its errno value; a missing file and a missing folder share ENOENT.
 */
#include <cerrno>

#include "tests/support/platform.h"

namespace mobconv::test {

int SystemCode(SystemFailure failure) {
    switch (failure) {
        case SystemFailure::MissingFile:
        case SystemFailure::MissingFolder:
            return ENOENT;
        case SystemFailure::FolderAsFile:
        case SystemFailure::FolderInTheWay:
            return EISDIR;
    }
    return 0;
}

}  // namespace mobconv::test
