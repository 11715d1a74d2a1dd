#include "records/code_page.h"

namespace mobconv {

std::size_t LastCharStart(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) last = i;
    return last;
}

bool NamesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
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

std::uint64_t FoldedHash(std::string_view text) {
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
    // Mix the high bits down; tables use the low ones.
    hash ^= hash >> 32;
    hash *= 0xd6e8feb86659fd93ULL;
    hash ^= hash >> 32;
    return hash;
}

std::size_t FindNameSeparator(std::string_view line) {
    // Without a lead byte before it, the first "=" byte is the separator.
    const std::size_t first = line.find(kNameSeparator);
    if (first == std::string_view::npos) return first;
    bool lead = false;
    for (std::size_t i = 0; i < first && !lead; ++i) {
        lead = IsLeadByte(static_cast<unsigned char>(line[i]));
    }
    if (!lead) return first;
    for (std::size_t i = 0; i < line.size(); i += CharLength(line, i)) {
        if (line[i] == kNameSeparator) return i;
    }
    return std::string_view::npos;
}

}  // namespace mobconv
