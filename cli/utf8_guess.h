// Whether an input that should be code page 932 looks like UTF-8 instead. The
// jobs take any bytes as code page 932, so a UTF-8 input gives files that mix
// the two encodings; the command line warns before it runs the job.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mobconv::cli {

enum class Utf8Guess {
    NotUtf8,       // code page 932 text, plain ASCII, or bytes of neither
    Utf8,          // non-ASCII bytes, and all of them valid UTF-8 sequences
    Utf8WithMark,  // starts with the UTF-8 byte-order mark
};

// Judges the first bytes of a file. A sequence cut short at the end of
// `head` counts as valid, since `head` may end inside one.
Utf8Guess GuessUtf8(std::string_view head);

// How many bytes of an input GuessUtf8 is shown.
inline constexpr std::size_t kGuessBytes = 64 * 1024;

// The first kGuessBytes of the file; empty when it cannot be read, which
// the job then reports itself.
std::string ReadHead(const std::string& path);

// Warns on stderr, with the command that converts it, when the file at
// `path` looks like UTF-8.
void WarnIfUtf8(const std::string& path);

}  // namespace mobconv::cli
