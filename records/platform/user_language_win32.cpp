#include <windows.h>

#include "records/platform/user_language.h"

namespace mobconv::platform {

// The display language the user chose, not the system's locale: an English
// Windows set to show Japanese gets Japanese, a Japanese code page alone not.
bool UserReadsJapanese() { return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE; }

}  // namespace mobconv::platform
