// Pure functions on path bytes: where the folder part of a path ends, by the
// rule of either platform (records/folder_paths.h applies the running
// platform's).
#pragma once

#include <string>
#include <string_view>

namespace mobconv::text {

// The Windows rule, on code page 932 bytes: the length of the path up to and
// including its last "\" or ":" that is not the second byte of a double-byte
// character (表 is 0x95 0x5C), or 0 when there is none.
std::size_t WindowsFolderLength(std::string_view path);

// The Windows rule on UTF-8 text, as the program keeps its paths there: up to
// and including the last "\\", "/" or ":", or 0. (No UTF-8 byte of a
// character beyond ASCII can be one of them, while the code page 932 scan
// would take UTF-8 bytes for lead bytes.)
std::size_t Utf8WindowsFolderLength(std::string_view path);

// The POSIX rule: up to and including the last "/", or 0.
std::size_t PosixFolderLength(std::string_view path);

}  // namespace mobconv::text
