// The two languages that the command line's tests run it in: the locale
// that chooses each, and whether it is Japanese.
#pragma once

#include <ostream>

namespace mobconv::test {

struct Language {
    const char* name;
    const char* locale;
    bool japanese;
};

// Test names and the parameters that ctest lists show a language by its name.
inline void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

inline constexpr Language kLanguages[] = {{"Japanese", "ja_JP.UTF-8", true},
                                          {"English", "C.UTF-8", false}};

}  // namespace mobconv::test
