// The C library's own search for a long byte string, where it has a linear
// one (glibc's memmem, the two-way algorithm, and fast); where it has none,
// the caller takes its portable search.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace mobconv::platform {

// Where `pattern` (not empty) first occurs in `text` at or after `from`
// (at most text.size()), or npos; nothing when the C library has no linear
// search.
std::optional<std::size_t> FindLongBytes(std::string_view text, std::string_view pattern,
                                         std::size_t from);

}  // namespace mobconv::platform
