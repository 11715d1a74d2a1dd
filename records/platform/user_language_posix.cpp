#include <cstdlib>
#include <string_view>

#include "records/platform/user_language.h"

namespace mobconv::platform {

// The first of the three that is set and not empty decides, as setlocale's
// own order for LC_MESSAGES has it.
bool UserReadsJapanese() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale(value);
        return locale.starts_with("ja") &&
               (locale.size() == 2 ||
                std::string_view("_.@").find(locale[2]) != std::string_view::npos);
    }
    return false;
}

}  // namespace mobconv::platform
