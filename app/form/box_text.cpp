#include "app/form/box_text.h"

#include <utility>

#include "app/form/form_texts.h"
#include "records/platform/cp932.h"
#include "records/text/code_page.h"

namespace mobconv::form {

namespace {

std::size_t Characters(std::string_view cp932) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < cp932.size(); at += text::CharLength(cp932, at)) ++count;
    return count;
}

// The byte at which the character of that index starts.
std::size_t StartOf(std::string_view cp932, std::size_t index) {
    std::size_t at = 0;
    for (; index > 0 && at < cp932.size(); --index) at += text::CharLength(cp932, at);
    return at;
}

// The character's width in columns: narrow are ASCII, Latin and the
// half-width katakana; the rest that code page 932 has (kana, kanji,
// full-width forms, Greek and Cyrillic in a Japanese font) are wide.
std::size_t Columns(char32_t c) { return c < 0x370 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2; }

// Whether both systems' boxes break a line before and after the character:
// a space, a line break, kana and kanji.
bool BreaksAround(char32_t c) {
    return c == U' ' || c == U'\n' || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// The code point that starts at `at` and its length in bytes.
std::pair<char32_t, std::size_t> CodePointAt(std::string_view utf8, std::size_t at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > utf8.size()) return {lead, 1};
    char32_t c = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3FU);
    }
    return {c, length};
}

}  // namespace

std::string WithLineBreaks(std::string_view utf8, std::string_view mark) {
    std::string shown;
    shown.reserve(utf8.size() + utf8.size() / kLongestUnbroken * mark.size());
    std::size_t columns = 0;  // since the last place to break
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, length] = CodePointAt(utf8, at);
        if (BreaksAround(c)) {
            columns = 0;
        } else {
            if (columns + Columns(c) > kLongestUnbroken) {
                shown += mark;
                columns = 0;
            }
            columns += Columns(c);
        }
        shown += utf8.substr(at, length);
        at += length;
    }
    return shown;
}

std::string BoxText(std::string_view cp932) {
    const std::size_t characters = Characters(cp932);
    if (characters <= kBoxCharacters) return platform::Cp932ToUtf8(cp932);
    const std::size_t head = (kBoxCharacters - 1) / 2;
    const std::size_t tail = kBoxCharacters - 1 - head;
    return platform::Cp932ToUtf8(cp932.substr(0, StartOf(cp932, head))) + window_texts::kCutMark +
           platform::Cp932ToUtf8(cp932.substr(StartOf(cp932, characters - tail)));
}

}  // namespace mobconv::form
