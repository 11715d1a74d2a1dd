#include <langinfo.h>

#include "records/platform/cp932.h"
#include "records/platform/iconv_posix.h"
#include "records/platform/terminal.h"

namespace mobconv::platform {
namespace {

bool IsUtf8OrAscii(const std::string& codeset) {
    return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" ||
           codeset == "US-ASCII";
}

// UTF-8 to `codeset`; a character the codeset lacks becomes "?", and an
// unknown codeset gets the UTF-8 as it is, the best that can be done.
std::string FromUtf8(const std::string& utf8, const std::string& codeset) {
    IconvConverter converter(codeset.c_str(), "UTF-8");
    return converter.Opened() ? converter.Run(utf8, "?", true) : utf8;
}

}  // namespace

std::string ShellWord(std::string_view path) {
    constexpr std::string_view kSafe =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./+:,=@%";
    if (!path.empty() && path.find_first_not_of(kSafe) == std::string_view::npos) {
        return std::string(path);
    }
    std::string word = "'";
    for (const char c : path) {
        if (c == '\'') {
            word += "'\\''";
        } else {
            word += c;
        }
    }
    word += '\'';
    return word;
}

bool QuoteRanOn(std::string_view /*argument*/) { return false; }

std::string TerminalCodeset() { return ::nl_langinfo(CODESET); }

std::string ForTerminal(std::string_view cp932, const std::string& codeset) {
    const std::string utf8 = Cp932ToUtf8(cp932);
    return IsUtf8OrAscii(codeset) ? utf8 : FromUtf8(utf8, codeset);
}

void WriteLine(std::FILE* stream, std::string_view cp932) {
    std::string text = ForTerminal(cp932, TerminalCodeset());
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace mobconv::platform
