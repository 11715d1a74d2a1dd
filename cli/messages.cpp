/*
 * Builds the texts the command line says on its own account and writes them to stderr. Fill puts
 * values into a catalogue pattern, and the writers then send the result through WritePrefixed, so
 * a text of several lines carries the prefix on each. WriteDiagnostic converts its text to code
 * page 932 first, while WriteUtf8Diagnostic keeps it as UTF-8. The functions hold no state, so
 * they can be called in any order.
 */
#include "cli/messages.h"

#include <cstdio>
#include <string>

#include "cli/cli_texts.h"
#include "cli/language.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"
#include "records/platform/terminal.h"

namespace mobconv::cli {

// Slots left over when the values run out stay in the text as "{}", and values left over are
// dropped: "{} of {}" with the one value "3" gives "3 of {}".
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    constexpr std::string_view kSlot = "{}";
    std::string out;
    const auto* value = values.begin();
    std::size_t from = 0;
    for (std::size_t at = pattern.find(kSlot);
         at != std::string_view::npos && value != values.end(); at = pattern.find(kSlot, from)) {
        out.append(pattern, from, at - from);
        out += *value++;
        // The search goes on in the pattern, not in `out`, so a value that itself holds "{}", such
        // as a path, is never filled in.
        from = at + kSlot.size();
    }
    out.append(pattern, from);
    return out;
}

std::string PathInMessage(const std::string& path, bool full) {
    return platform::ShownPath(full ? fs::FullPath(path) : path);
}

void WriteDiagnostic(std::string_view utf8) { WriteCp932Diagnostic(platform::Utf8ToCp932(utf8)); }

namespace {

// Each line of `text` after the prefix, through `write`: a log that is
// searched for the program's lines finds them all. The prefix and the
// newline are ASCII, the same bytes in both encodings.
template <class Write>
void WritePrefixed(std::string_view text, Write&& write) {
    // An empty text still gives one line, the bare prefix, and so does the part after a trailing
    // newline.
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string line(texts::kLinePrefix);
        line += text.substr(0, end);
        write(line);
        // Must come before the step below: npos + 1 wraps to 0, which would remove nothing and
        // repeat the last line for ever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The bytes up to the last whole UTF-8 character: a line kept short may end
// inside one.
std::string_view WholeCharacters(std::string_view utf8) {
    // Steps back over continuation bytes (10xxxxxx), so that `start - 1` is the index of the last
    // lead byte. For "a" E3 81 that is 1: E3 asks for three bytes, two are there, and "a" alone is
    // kept.
    std::size_t start = utf8.size();
    while (start > 0 && (static_cast<unsigned char>(utf8[start - 1]) & 0xC0) == 0x80) --start;
    // Empty, or continuation bytes only: there is no lead byte to judge by.
    if (start == 0) return utf8;
    const auto lead = static_cast<unsigned char>(utf8[start - 1]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return utf8.size() - (start - 1) >= length ? utf8 : utf8.substr(0, start - 1);
}

}  // namespace

// The lead byte tells the length and each further byte carries six bits: U+3042 becomes E3 81 82.
std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

void WriteUtf8Diagnostic(std::string_view utf8) {
    WritePrefixed(utf8, [](const std::string& line) { platform::WriteUtf8Line(stderr, line); });
}

std::string EncodingNoticeText(const EncodingNotice& notice) {
    const std::string path = PathInMessage(notice.path);
    if (!notice.validAsBoth) {
        return Say(
            notice.encoding == InputEncoding::kUtf8 ? texts::kReadAsUtf8 : texts::kReadAsUtf16,
            {path});
    }
    const std::string_view line = WholeCharacters(notice.lineBytes);
    // The same bytes read the other way, so that the message can show both readings side by side.
    const std::string asCp932 = platform::Cp932ToUtf8(line);
    const std::string number = std::to_string(notice.line);
    return Say(
        texts::kReadAsBoth,
        {path,
         Say(notice.encoding == InputEncoding::kUtf8 ? texts::kUtf8Reading : texts::kCp932Reading),
         number, line, asCp932});
}

std::string CodeOf(char32_t character) {
    // Room for "U+", the eight digits that 32 bits can need, and the terminating zero.
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(character));
    return hex;
}

void WriteCp932Diagnostic(std::string_view cp932) {
    WritePrefixed(cp932, [](const std::string& line) { platform::WriteLine(stderr, line); });
}

}  // namespace mobconv::cli
