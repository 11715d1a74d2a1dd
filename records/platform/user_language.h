// The language that the user reads the program's own texts in.
#pragma once

namespace mobconv::platform {

// Whether the user asked for Japanese: on POSIX the locale of messages as the
// environment names it (LC_ALL, else LC_MESSAGES, else LANG; "ja", "ja_JP",
// "ja_JP.UTF-8"...), read from the environment so that it holds even where
// that locale is not installed; on Windows the user's display language.
bool UserReadsJapanese();

}  // namespace mobconv::platform
