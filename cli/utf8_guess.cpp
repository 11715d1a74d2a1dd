#include "cli/utf8_guess.h"

#include "cli/cli_texts.h"
#include "cli/language.h"
#include "cli/messages.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/terminal.h"

namespace mobconv::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// The length of the valid UTF-8 sequence at `at`, 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are invalid);
// a valid start cut short by the end of `text` counts as the bytes left.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i == text.size()) return i;
        const auto byte = static_cast<unsigned char>(text[at + i]);
        const bool fits = i == 1 ? byte >= secondLow && byte <= secondHigh : IsContinuation(byte);
        if (!fits) return 0;
    }
    return length;
}

}  // namespace

Utf8Guess GuessUtf8(std::string_view head) {
    if (head.starts_with(kByteOrderMark)) return Utf8Guess::Utf8WithMark;
    bool multiByte = false;
    std::size_t at = 0;
    while (at < head.size()) {
        if (static_cast<unsigned char>(head[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = SequenceLength(head, at);
        if (length == 0) return Utf8Guess::NotUtf8;
        multiByte = true;
        at += length;
    }
    return multiByte ? Utf8Guess::Utf8 : Utf8Guess::NotUtf8;
}

std::string ReadHead(const std::string& path) {
    std::string head(kGuessBytes, '\0');
    std::size_t size = 0;
    try {
        // The core's own reader, which refuses folders, FIFOs and devices
        // instead of blocking on them.
        fs::InputFile file(path);
        for (std::size_t n = 1; n != 0 && size < head.size(); size += n) {
            n = file.Read(head.data() + size, head.size() - size);
        }
    } catch (const Exception&) {
        return {};
    }
    head.resize(size);
    return head;
}

void WarnIfUtf8(const std::string& path) {
    const Utf8Guess guess = GuessUtf8(ReadHead(path));
    if (guess == Utf8Guess::NotUtf8) return;
    // "./" before a name that the commands would take for an option.
    const std::string word = platform::ShellWord(path.starts_with('-') ? "./" + path : path);
    const std::string command =
        Fill(guess == Utf8Guess::Utf8WithMark ? texts::kConvertUtf8WithMark : texts::kConvertUtf8,
             {word, word});
    WriteDiagnostic(Say(texts::kLooksLikeUtf8, {PathInMessage(path), command}));
}

}  // namespace mobconv::cli
