#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstddef>

#include "records/platform/cp932.h"
#include "records/platform/terminal.h"

namespace mobconv::platform {
namespace {

bool IsUtf8OrAscii(const std::string& codeset) {
    return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" ||
           codeset == "US-ASCII";
}

// Bytes of the UTF-8 sequence that starts with `lead`; 1 for a stray byte, so
// that a bad byte costs one "?" and the rest still converts.
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// UTF-8 to `codeset` through iconv; a character the codeset lacks becomes "?".
std::string FromUtf8(const std::string& utf8, const std::string& codeset) {
    iconv_t cd = ::iconv_open(codeset.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;  // unknown codeset: best effort
    std::string out;
    char buffer[256];
    std::size_t at = 0;
    while (at < utf8.size()) {
        // iconv does not write through its input pointer; its C signature
        // merely lacks the const.
        char* in = const_cast<char*>(utf8.data() + at);
        std::size_t inLeft = utf8.size() - at;
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        at = utf8.size() - inLeft;
        if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
            out += '?';
            at += Utf8Length(static_cast<unsigned char>(utf8[at]));
        }
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // a stateful codeset's closing shift
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    ::iconv_close(cd);
    return out;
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
