// The texts that mobconv-cli writes of its own; the jobs' messages come from
// the core. UTF-8, since they are written as they are.
#pragma once

#include <string_view>

namespace mobconv::cli::texts {

inline constexpr std::string_view kProgramName = "mobconv-cli";
inline constexpr std::string_view kDescription =
    "Converts the comma-record monster files of a game server (code page 932) "
    "from the English edition to Japanese.";
// Follows every usage error, on the same line.
inline constexpr std::string_view kUsageHint = "run 'mobconv-cli --help' for usage";

// Failures that do not come from the core and so carry no message of their
// own; the window shows the same texts.
inline constexpr std::string_view kOutOfMemory = "メモリが不足しています";

}  // namespace mobconv::cli::texts
