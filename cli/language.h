// The language of mobconv-cli's own texts: Japanese for a user who reads
// Japanese, English for everyone else. Chosen once when the program starts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/cli_texts.h"

namespace mobconv::cli {

enum class Language { Japanese, English };

// The user's language as the platform tells it, or as MOBCONV_LANG (ja, en)
// chooses.
Language UserLanguage();

// Until it is set, the texts are English.
void UseLanguage(Language language);
Language CurrentLanguage();

// The text in the current language, and with its "{}" filled in.
std::string_view Say(const texts::Text& text);
std::string Say(const texts::Text& text, std::initializer_list<std::string_view> values);

}  // namespace mobconv::cli
