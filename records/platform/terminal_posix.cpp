#include <langinfo.h>

#include "records/platform/cp932.h"
#include "records/platform/iconv_posix.h"
#include "records/platform/terminal.h"

namespace mobconv::platform {
namespace {

bool IsUtf8OrAscii(const std::string& codeset) {
    // ANSI_X3.4-1968 is glibc's name for the C locale's ASCII.
    return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" ||
           codeset == "US-ASCII";
}

// UTF-8 to `codeset`; a character the codeset lacks becomes "?", and an
// unknown codeset gets the UTF-8 as it is, the best that can be done.
std::string FromUtf8(const std::string& utf8, const std::string& codeset) {
    IconvConverter converter(codeset.c_str(), "UTF-8");
    return converter.Opened() ? converter.Run(utf8, "?", true) : utf8;
}

// Whether the path reaches the terminal as it is: every line that the
// command line writes goes through code page 932, where bytes that are not
// UTF-8 and characters that it lacks would become "?", and a control
// character would break the line or move the cursor.
bool ShowsAsItIs(std::string_view path) {
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return Cp932ToUtf8(Utf8ToCp932(path)) == path;
}

// The bytes of the path as bash, zsh, ksh and POSIX sh (2024) read $'...':
// printable ASCII as it is, but for "\" and "'"; every other byte as \xHH.
// Multi-byte characters are escaped too, so that a locale's reading of a
// \x escape followed by a character cannot join them.
std::string DollarQuoted(std::string_view path) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string word = "$'";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            word += '\\';
            word += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            word += c;
        } else {
            word += "\\x";
            word += kHex[byte >> 4];
            word += kHex[byte & 0x0F];
        }
    }
    word += '\'';
    return word;
}

}  // namespace

std::string ShownPath(std::string_view path) {
    return ShowsAsItIs(path) ? std::string(path) : DollarQuoted(path);
}

std::string ShellWord(std::string_view path) {
    if (!ShowsAsItIs(path)) return DollarQuoted(path);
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

void WriteUtf8Line(std::FILE* stream, std::string_view utf8) {
    const std::string codeset = TerminalCodeset();
    std::string text =
        IsUtf8OrAscii(codeset) ? std::string(utf8) : FromUtf8(std::string(utf8), codeset);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace mobconv::platform
