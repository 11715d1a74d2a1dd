#include "cli/language.h"

#include <cstdlib>

#include "cli/messages.h"
#include "records/platform/user_language.h"

namespace mobconv::cli {
namespace {

Language current = Language::English;

}  // namespace

// MOBCONV_LANG=ja or en chooses whatever the system says, for a script
// that reads the texts, and for the tests of both languages on Windows.
Language UserLanguage() {
    if (const char* chosen = std::getenv("MOBCONV_LANG")) {
        const std::string_view language(chosen);
        if (language == "ja") return Language::Japanese;
        if (language == "en") return Language::English;
    }
    return platform::UserReadsJapanese() ? Language::Japanese : Language::English;
}

void UseLanguage(Language language) { current = language; }

Language CurrentLanguage() { return current; }

std::string_view Say(const texts::Text& text) {
    return current == Language::Japanese ? text.japanese : text.english;
}

std::string Say(const texts::Text& text, std::initializer_list<std::string_view> values) {
    return Fill(Say(text), values);
}

}  // namespace mobconv::cli
