#include "cli/messages.h"

#include <cstdio>

#include "cli/cli_texts.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"
#include "records/platform/terminal.h"

namespace mobconv::cli {

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    constexpr std::string_view kSlot = "{}";
    std::string out;
    const auto* value = values.begin();
    std::size_t from = 0;
    for (std::size_t at = pattern.find(kSlot);
         at != std::string_view::npos && value != values.end(); at = pattern.find(kSlot, from)) {
        out.append(pattern, from, at - from);
        out += *value++;
        from = at + kSlot.size();
    }
    out.append(pattern, from);
    return out;
}

std::string PathInMessage(const std::string& path, bool full) {
    return platform::ShownPath(full ? fs::FullPath(path) : path);
}

void WriteDiagnostic(std::string_view utf8) { WriteCp932Diagnostic(platform::Utf8ToCp932(utf8)); }

void WriteCp932Diagnostic(std::string_view cp932) {
    // Every line prefixed, also those of a text with a newline in it (a
    // usage error that quotes an argument, a system's text): a log that is
    // searched for the program's lines finds them all. The prefix and the
    // newline are ASCII, the same bytes in both encodings.
    for (;;) {
        const std::size_t end = cp932.find('\n');
        std::string line(texts::kLinePrefix);
        line += cp932.substr(0, end);
        platform::WriteLine(stderr, line);
        if (end == std::string_view::npos) break;
        cp932.remove_prefix(end + 1);
    }
}

}  // namespace mobconv::cli
