/*
 * Maps keys, compared without regard to ASCII case, to the numbers of the slots that hold them, in
 * the order they were added. The table uses open addressing with linear probing and has one entry
 * per distinct key; slots that share a key are chained through next_, from the entry's head to its
 * tail. Find and Add both go through Probe, whose loop ends because Add never lets the table get
 * more than half used.
 */
#include "records/line_index.h"

#include <bit>

#include "records/line_list.h"

namespace mobconv {

std::uint64_t FoldedHash(std::string_view text) {
    // FNV-1a over the bytes, ASCII letters upper-cased outside double-byte
    // characters, so that matching texts hash alike.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The second byte may fall in a to z, as in 0x83 0x61, and is hashed unfolded; a lead byte
        // that ends the text is hashed alone.
        if (IsLeadByte(c) && i + 1 < text.size()) {
            hash = (hash ^ c) * 0x100000001b3ULL;
            c = static_cast<unsigned char>(text[++i]);
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        }
        hash = (hash ^ c) * 0x100000001b3ULL;
    }
    // Mix the high bits down; the table uses the low ones.
    hash ^= hash >> 32;
    hash *= 0xd6e8feb86659fd93ULL;
    hash ^= hash >> 32;
    return hash;
}

// 100 expected keys give bit_ceil(200) = 256 entries; Probe's mask needs a power of two.
LineIndex::LineIndex(std::size_t expected)
    : entries_(std::bit_ceil(std::max<std::size_t>(16, expected * 2))) {
    next_.reserve(expected);
}

std::size_t LineIndex::Probe(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Entry& entry = entries_[i];
        if (!entry.used || (entry.hash == hash && NamesMatch(entry.key, key))) return i;
    }
}

std::size_t LineIndex::Find(std::string_view key) const {
    if (haveLast_ && key == lastKey_) return lastEntry_;
    const std::size_t at = Probe(key, FoldedHash(key));
    // Only found entries are remembered: an empty place may be taken later.
    if (entries_[at].used) {
        lastKey_.assign(key);
        lastEntry_ = at;
        haveLast_ = true;
    }
    return at;
}

void LineIndex::Grow() {
    // Entries are about to move, so the remembered position no longer holds.
    haveLast_ = false;
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    const std::size_t mask = entries_.size() - 1;
    for (const Entry& entry : old) {
        if (!entry.used) continue;
        std::size_t i = static_cast<std::size_t>(entry.hash) & mask;
        while (entries_[i].used) i = (i + 1) & mask;
        entries_[i] = entry;
    }
}

void LineIndex::Add(std::string_view key, std::int32_t slot) {
    if (static_cast<std::size_t>(slot) >= next_.size()) {
        next_.resize(static_cast<std::size_t>(slot) + 1, -1);
    }
    const std::uint64_t hash = FoldedHash(key);
    std::size_t at = Probe(key, hash);
    if (!entries_[at].used) {
        // With 16 entries, the ninth key makes 18 > 16 and doubles the table; that moves entries,
        // so the place is searched again.
        if ((used_ + 1) * 2 > entries_.size()) {
            Grow();
            at = Probe(key, hash);
        }
        entries_[at] = Entry{key, hash, -1, -1, true};
        ++used_;
    }
    Entry& entry = entries_[at];
    if (entry.head < 0) {
        entry.head = slot;
    } else {
        next_[static_cast<std::size_t>(entry.tail)] = slot;
    }
    entry.tail = slot;
    next_[static_cast<std::size_t>(slot)] = -1;
}

std::int32_t LineIndex::First(std::string_view key) const {
    const Entry& entry = entries_[Find(key)];
    return entry.used ? entry.head : -1;
}

// The entry stays used even when its chain runs empty, since clearing it would cut the probe path
// to keys placed behind it; Add can give it a new head.
void LineIndex::DropFirst(std::string_view key) {
    Entry& entry = entries_[Find(key)];
    if (!entry.used || entry.head < 0) return;
    const std::int32_t next = next_[static_cast<std::size_t>(entry.head)];
    entry.head = next;
    if (next < 0) entry.tail = -1;
}

}  // namespace mobconv
