/*
 * Swaps the process-wide TMPDIR variable and returns its former value, with an unset variable and
 * an empty one both given as an empty string.
 */
#include <stdlib.h>

#include "tests/support/platform.h"

namespace mobconv::test {

std::string SetTemporaryFolder(const std::string& folder) {
    const char* const before = ::getenv("TMPDIR");
    // Copied before the change, because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    std::string previous = before == nullptr ? std::string() : std::string(before);
    if (folder.empty()) {
        ::unsetenv("TMPDIR");
    } else {
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    return previous;
}

}  // namespace mobconv::test
