/*
 * Compares the first argument whole and case-sensitively, so "--version=1" or "-H" falls through
 * to the same empty result as no argument, and the caller goes on to the window.
 */
#include "app/form/program_arguments.h"

#include "app/form/form_texts.h"

namespace mobconv::form {

std::optional<std::string> ArgumentAnswer(std::optional<std::string_view> firstArgument,
                                          std::string_view version, bool japanese) {
    if (!firstArgument) return std::nullopt;
    if (*firstArgument == "--version") return "mobconv " + std::string(version) + "\n";
    if (*firstArgument == "--help" || *firstArgument == "-h")
        return japanese ? window_texts::kUsageJapanese : window_texts::kUsageEnglish;
    return std::nullopt;
}

}  // namespace mobconv::form
