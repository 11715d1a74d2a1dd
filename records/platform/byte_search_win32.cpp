#include "records/list/byte_search.h"
#include "records/platform/byte_search.h"

namespace mobconv::platform {

// The Windows C runtime has no memmem.
std::size_t FindLongBytes(std::string_view text, std::string_view pattern, std::size_t from) {
    return FindBytesPortable(text, pattern, from);
}

}  // namespace mobconv::platform
