/*
 * Finds the running program's path on Linux by reading a symbolic link into a buffer that doubles
 * until the result surely fits.
 */
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/form/executable_path.h"
#include "records/errors.h"
#include "records/file_system.h"

namespace mobconv::form {

std::string ExecutablePath() {
    constexpr char kSelf[] = "/proc/self/exe";
    // The link's length is not known beforehand: grow until it fits.
    for (std::size_t size = 256;; size *= 2) {
        std::string path(size, '\0');
        const ssize_t length = ::readlink(kSelf, path.data(), path.size());
        if (length < 0) throw EFOpenError(FileOpenMessage(kSelf, fs::SystemErrorText(errno)));
        // readlink cuts silently, so a full buffer counts as too small: a path of exactly 256
        // bytes is read again with 512.
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
    }
}

}  // namespace mobconv::form
