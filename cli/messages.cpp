/*
 * Brings the program's own stderr lines to code page 932 before they are written: UTF-8 text is
 * converted first, then takes the same path as the core's messages.
 */
#include "cli/messages.h"

#include <cstdio>

#include "cli/cli_texts.h"
#include "records/platform/cp932.h"
#include "records/platform/terminal.h"

namespace mobconv::cli {

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    constexpr std::string_view kSlot = "{}";
    std::string out;
    const auto* value = values.begin();
    std::size_t from = 0;
    // The search goes on in the pattern, not in `out`, so a value that contains "{}" stays as it
    // is. Slots without a value remain as "{}"; surplus values are ignored.
    for (std::size_t at = pattern.find(kSlot);
         at != std::string_view::npos && value != values.end(); at = pattern.find(kSlot, from)) {
        out.append(pattern, from, at - from);
        out += *value++;
        from = at + kSlot.size();
    }
    out.append(pattern, from);
    return out;
}

void WriteDiagnostic(std::string_view utf8) { WriteCp932Diagnostic(Utf8ToCp932(utf8)); }

void WriteCp932Diagnostic(std::string_view cp932) {
    // The prefix is ASCII, the same bytes in both encodings.
    std::string line(texts::kLinePrefix);
    line += cp932;
    platform::WriteLine(stderr, line);
}

}  // namespace mobconv::cli
