#include "records/record_scan.h"

#include "records/scan/byte_words.h"

namespace mobconv {

bool NeedsQuotes(std::string_view field) {
    for (std::size_t i = 0; i < field.size(); i += CharLength(field, i)) {
        if (RecordByteClass(field[i]) & (kBlankByte | kCommaByte | kQuoteByte)) return true;
    }
    return false;
}

void AppendJoinedField(std::string& out, std::string_view field) {
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += kQuote;
    for (std::size_t pos = 0; pos < field.size();) {
        const std::size_t length = CharLength(field, pos);
        out.append(field.substr(pos, length));
        if (length == 1 && field[pos] == kQuote) out += kQuote;
        pos += length;
    }
    out += kQuote;
}

namespace {

// The bytes of a word that no plain record holds: blanks and quotes.
std::uint64_t NotPlainBytes(std::uint64_t word) {
    return words::BytesBelow(word, 0x21) | words::BytesEqual(word, kQuote);
}

// Calls `each(at, word, inText)` for the words of the text, the last one
// padded and `inText` the high bits of its bytes that belong to the text,
// until `each` gives false; gives whether it never did.
template <class Each>
bool EachWord(std::string_view text, Each&& each) {
    for (std::size_t at = 0; at < text.size(); at += 8) {
        const std::size_t size = std::min<std::size_t>(8, text.size() - at);
        const std::uint64_t word =
            size == 8 ? words::Load<8>(text.data() + at) : words::LoadRest(text.data() + at, size);
        if (!each(at, word, words::FirstBytes(size))) return false;
    }
    return true;
}

}  // namespace

bool IsPlainRecord(std::string_view line) {
    return EachWord(line, [](std::size_t, std::uint64_t word, std::uint64_t inText) {
        return (NotPlainBytes(word) & inText) == 0;
    });
}

std::size_t PlainFieldEnds(std::string_view text, std::size_t count, std::size_t* ends) {
    if (text.empty() || count == 0) return 0;
    // One pass: each comma ends a field, once no blank or quote stood before
    // it; a lead byte takes the byte after it, a comma too, and only the byte
    // right before a comma can (a blank or a quote fails the test anyway).
    std::size_t found = 0;
    bool plain = true;
    const bool complete =
        EachWord(text, [&](std::size_t at, std::uint64_t word, std::uint64_t inText) {
            const std::uint64_t bad = NotPlainBytes(word) & inText;
            for (std::uint64_t commas = words::BytesEqual(word, kDelimiter) & inText; commas != 0;
                 commas &= commas - 1) {
                const auto bit = static_cast<unsigned>(std::countr_zero(commas));
                const std::size_t comma = at + bit / 8;
                plain = (bad & ((std::uint64_t{1} << bit) - 1)) == 0 &&
                        (comma == 0 || RecordByteClass(text[comma - 1]) != kLeadByte);
                if (!plain) return false;
                ends[found++] = comma;
                if (found == count) return false;
            }
            plain = bad == 0;
            return plain;
        });
    if (!plain) return kNotPlainFields;
    // The last field ends with the text; after a final comma it is empty.
    if (complete) ends[found++] = text.size();
    return found;
}

char* RemoveQuotes(char* begin, char* end) {
    const auto nextQuote = [end](char* from) {
        void* const found = std::memchr(from, kQuote, static_cast<std::size_t>(end - from));
        return found != nullptr ? static_cast<char*>(found) : end;
    };
    char* out = nextQuote(begin);
    for (char* in = out; in != end;) {
        char* const run = in + 1;
        in = run == end ? end : nextQuote(run);
        std::memmove(out, run, static_cast<std::size_t>(in - run));
        out += in - run;
    }
    return out;
}

}  // namespace mobconv
