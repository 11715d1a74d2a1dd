#include "records/text/code_page.h"

#include <algorithm>

#include "records/text/bytes.h"
#include "records/text/scan/byte_words.h"

namespace mobconv::text {

std::size_t LastCharStart(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) last = i;
    return last;
}

namespace {

// Eight bytes of a text at a time, for the texts of ASCII bytes only (most
// names): there is no lead byte among them, so every letter folds.
using scan::kHighBits;
using scan::Load;
using scan::LoadRest;

// a-z to A-Z in a word of ASCII bytes: adding 0x1F sets the high bit of the
// bytes from 'a' on, adding 0x05 that of the bytes from '{' on, and no byte
// carries into the next.
std::uint64_t FoldAsciiWord(std::uint64_t word) {
    const std::uint64_t fromA = word + 0x1F1F1F1F1F1F1F1FULL;
    const std::uint64_t fromBrace = word + 0x0505050505050505ULL;
    return word ^ (((fromA & ~fromBrace) & kHighBits) >> 2);
}

// Calls `each(at, word)` for the words of the text, the last one padded;
// gives the bytes of all of them or'ed together.
template <class Each>
std::uint64_t ForEachWord(std::string_view text, Each&& each) {
    std::uint64_t all = 0;
    scan::EachWord(text, [&](std::size_t at, std::uint64_t word, std::uint64_t) {
        all |= word;
        each(at, word);
        return true;
    });
    return all;
}

bool NamesMatchByCharacter(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    while (i < a.size()) {
        // Equal bytes so far mean equal character boundaries in both texts,
        // since folded letters are never lead bytes.
        if (CharLength(a, i) == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            i += 2;
        } else {
            if (FoldAscii(static_cast<unsigned char>(a[i])) !=
                FoldAscii(static_cast<unsigned char>(b[i]))) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

std::uint64_t FoldedHashByCharacter(std::string_view text) {
    // FNV-1a over the bytes, ASCII letters folded outside double-byte
    // characters.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (CharLength(text, i) == 2) {
            hash = (hash ^ c) * 0x100000001b3ULL;
            c = static_cast<unsigned char>(text[++i]);
        } else {
            c = FoldAscii(c);
        }
        hash = (hash ^ c) * 0x100000001b3ULL;
    }
    return hash;
}

std::uint64_t MixWord(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
    return hash ^ (hash >> 29);
}

}  // namespace

bool NamesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (bytes::EqualBytes(a.data(), b.data(), a.size())) return true;
    bool same = true;
    const std::uint64_t all = ForEachWord(a, [&](std::size_t at, std::uint64_t word) {
        const std::size_t size = std::min<std::size_t>(8, b.size() - at);
        const std::uint64_t other =
            size == 8 ? Load<8>(b.data() + at) : LoadRest(b.data() + at, size);
        same = same && FoldAsciiWord(word) == FoldAsciiWord(other);
    });
    // Texts that match have their bytes from 0x80 at the same places with
    // the same values: when `a` has none, a match has none either, and the
    // words compare folded.
    if ((all & kHighBits) != 0) return NamesMatchByCharacter(a, b);
    return same;
}

std::uint64_t FoldedHash(std::string_view text) {
    // An ASCII text never matches one that is not (see NamesMatch), so the
    // two kinds may hash differently.
    std::uint64_t hash = text.size();
    const std::uint64_t all = ForEachWord(
        text, [&](std::size_t, std::uint64_t word) { hash = MixWord(hash, FoldAsciiWord(word)); });
    if ((all & kHighBits) != 0) hash = FoldedHashByCharacter(text);
    // Mix the high bits down; tables use the low ones.
    hash ^= hash >> 32;
    hash *= 0xd6e8feb86659fd93ULL;
    hash ^= hash >> 32;
    return hash;
}

bool SeparatorFollows(std::string_view name) {
    std::uint64_t separators = 0;
    const std::uint64_t all = ForEachWord(name, [&](std::size_t, std::uint64_t word) {
        separators |= scan::BytesEqual(word, static_cast<unsigned char>(kNameSeparator));
    });
    return ((all & kHighBits) | separators) == 0;
}

std::size_t FindNameSeparator(std::string_view line) {
    // Without a lead byte before it, the first "=" byte is the separator.
    const std::size_t first = bytes::FindByte(line, kNameSeparator);
    if (first == std::string_view::npos) return first;
    // Lead bytes are all from 0x80: a word at a time, bytes below it are
    // passed over.
    const std::string_view before = line.substr(0, first);
    const std::uint64_t all = ForEachWord(before, [](std::size_t, std::uint64_t) {});
    bool lead = false;
    for (std::size_t i = 0; (all & kHighBits) != 0 && i < first && !lead; ++i) {
        lead = IsLeadByte(static_cast<unsigned char>(line[i]));
    }
    if (!lead) return first;
    for (std::size_t i = 0; i < line.size(); i += CharLength(line, i)) {
        if (line[i] == kNameSeparator) return i;
    }
    return std::string_view::npos;
}

}  // namespace mobconv::text
