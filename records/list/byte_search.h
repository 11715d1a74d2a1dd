// Finding one byte string in another in time linear in both, whatever they
// hold: a plain search compares the pattern again at every place and takes
// time in the product of their lengths, which a long field of one repeated
// letter in a long line turns into hours.
#pragma once

#include <string_view>

namespace mobconv::list {

// Position of the first occurrence of `pattern` in `text` at or after `from`,
// bytes compared exactly, or npos. An empty pattern occurs nowhere. Patterns
// of up to 64 bytes take the plain search, whose worst case is then still
// linear in the text and which is the fastest for the names of a database.
std::size_t FindBytes(std::string_view text, std::string_view pattern, std::size_t from = 0);

// The same by Knuth-Morris-Pratt, on every platform; FindBytes uses it where
// the C library has no linear memmem.
std::size_t FindBytesPortable(std::string_view text, std::string_view pattern,
                              std::size_t from = 0);

}  // namespace mobconv::list
