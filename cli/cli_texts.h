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

// Told on stderr while a job takes its program folder's lock: the folder's
// path goes between the two parts; for no lock, the system's text follows.
inline constexpr std::string_view kWaitingBefore = "mobconv-cli: waiting for another job in ";
inline constexpr std::string_view kWaitingAfter = " to finish";
inline constexpr std::string_view kNoLockBefore = "mobconv-cli: going on without a lock on ";
inline constexpr std::string_view kNoLockAfter = ": ";

}  // namespace mobconv::cli::texts
