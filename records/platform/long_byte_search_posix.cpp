/*
 * Searches with the C library's memmem; the optional returned is never empty, npos meaning no
 * match.
 */
#include <cstring>

#include "records/platform/long_byte_search.h"

namespace mobconv::platform {

std::optional<std::size_t> FindLongBytes(std::string_view text, std::string_view pattern,
                                         std::size_t from) {
    const std::string_view rest = text.substr(from);
    const void* found = ::memmem(rest.data(), rest.size(), pattern.data(), pattern.size());
    if (found == nullptr) return std::string_view::npos;
    // The hit is counted from `rest`: offset 2 with `from` 10 gives 12.
    return from + static_cast<std::size_t>(static_cast<const char*>(found) - rest.data());
}

}  // namespace mobconv::platform
