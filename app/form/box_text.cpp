#include "app/form/box_text.h"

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

}  // namespace

std::string BoxText(std::string_view cp932) {
    const std::size_t characters = Characters(cp932);
    if (characters <= kBoxCharacters) return platform::Cp932ToUtf8(cp932);
    const std::size_t head = (kBoxCharacters - 1) / 2;
    const std::size_t tail = kBoxCharacters - 1 - head;
    return platform::Cp932ToUtf8(cp932.substr(0, StartOf(cp932, head))) + window_texts::kCutMark +
           platform::Cp932ToUtf8(cp932.substr(StartOf(cp932, characters - tail)));
}

}  // namespace mobconv::form
