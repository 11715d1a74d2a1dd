#include "records/record_scan.h"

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

bool IsPlainRecord(std::string_view line) {
    const auto plain = [](char c) { return (RecordByteClass(c) & (kBlankByte | kQuoteByte)) == 0; };
    // Eight bytes at a time: a word that may hold a byte below 0x21 or a
    // quote (the test has no misses, only false alarms) is looked at byte by
    // byte.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto below = [](std::uint64_t x, std::uint64_t n) {
        return (x - kOnes * n) & ~x & kHighs;
    };
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + i, 8);
        if ((below(word, 0x21) | below(word ^ (kOnes * kQuote), 1)) == 0) continue;
        for (std::size_t b = i; b < i + 8; ++b) {
            if (!plain(line[b])) return false;
        }
    }
    for (; i < line.size(); ++i) {
        if (!plain(line[i])) return false;
    }
    return true;
}

std::size_t PlainFieldEnds(std::string_view text, std::size_t count, std::size_t* ends) {
    if (text.empty() || count == 0) return 0;
    std::size_t found = 0;
    for (std::size_t from = 0; found < count;) {
        const std::size_t comma = text.find(kDelimiter, from);
        if (comma == std::string_view::npos) {
            // The last field ends with the text; after a final comma it is
            // empty.
            ends[found++] = text.size();
            break;
        }
        // A lead byte takes the byte after it, a comma too. Only the byte
        // right before a comma can; a blank or a quote fails the test below.
        if (comma > 0 && RecordByteClass(text[comma - 1]) == kLeadByte) return kNotPlainFields;
        ends[found++] = comma;
        from = comma + 1;
    }
    return IsPlainRecord(text.substr(0, ends[found - 1])) ? found : kNotPlainFields;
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
