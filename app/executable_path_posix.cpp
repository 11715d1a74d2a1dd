// The executable's path on Linux: the target of /proc/self/exe, byte for byte.
// Qt's applicationFilePath() decodes it as UTF-8 and gives an empty text for
// a folder name that is not valid UTF-8.
#include <unistd.h>

#include "app/program_folder.h"

namespace mobconv {

std::optional<std::string> ExecutablePath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::nullopt;
        // readlink cuts a longer path silently: a full buffer may hold only its start.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace mobconv
