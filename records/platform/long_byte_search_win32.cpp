#include "records/platform/long_byte_search.h"

namespace mobconv::platform {

// The Windows C runtime has no memmem.
std::optional<std::size_t> FindLongBytes(std::string_view, std::string_view, std::size_t) {
    return std::nullopt;
}

}  // namespace mobconv::platform
