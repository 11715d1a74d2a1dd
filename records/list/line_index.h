// A hash index from a key (a line's name, or a whole line) to the slots of
// the lines that have it, in line order, keys compared by the name comparison.
//
// The index keeps no key of its own: an entry is its first slot and a tag of
// the key's hash, 8 bytes, so that a list of a million lines costs a 12 MB
// table; keys are compared with the line of the first slot through the
// KeyMatcher that each call brings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/platform/memory_block.h"
#include "records/text/code_page.h"

namespace mobconv::list {

// A key's hash as the index computes it, kept by a caller that needs the
// same key's place more than once (prefetches, then a lookup or a store), so
// that the key is hashed once.
struct KeyHash {
    std::uint64_t value = 0;
};

// Tells the index whether the line of a slot has a key, by the name
// comparison: passed with each call and not kept, since the list that owns
// the lines may move.
struct KeyMatcher {
    const void* owner;
    bool (*matches)(const void* owner, std::int32_t slot, std::string_view key);
    bool Matches(std::int32_t slot, std::string_view key) const {
        return matches(owner, slot, key);
    }
};

class LineIndex {
  public:
    // The table's pages are made on `threads` threads (MemoryBlock::Populate).
    explicit LineIndex(std::size_t expected, int threads = 1);
    LineIndex(const LineIndex&) = delete;
    LineIndex& operator=(const LineIndex&) = delete;

    // Makes room for `expected` keys and slots in all, so that a list whose
    // size is known early grows its table once and not by doubling.
    // A new table's pages are made on `threads` threads (MemoryBlock::Populate).
    void Reserve(std::size_t expected, int threads = 1);

    static KeyHash HashOf(std::string_view key) { return {text::FoldedHash(key)}; }

    // Adds a slot at the end of its key's chain; slots come in rising order,
    // and the slot's line must already give its key.
    void Add(std::string_view key, std::int32_t slot, KeyMatcher keys);
    // Where the search for a key ends: its entry, or the free place that a
    // new entry of it takes. Valid until the next change of the index.
    struct Place {
        std::size_t at;
        std::uint64_t hash;
    };
    Place Search(std::string_view key, KeyHash hash, KeyMatcher keys) const {
        return {Probe(key, hash.value, keys), hash.value};
    }
    // The same, with the hash computed here and the last search remembered.
    Place Search(std::string_view key, KeyMatcher keys) const { return Locate(key, keys); }
    // First slot of the key whose search ended there, or -1.
    std::int32_t FirstAt(Place place) const;
    // Add() and DropFirst() once the key's search ended there.
    void AddAt(std::string_view key, Place place, std::int32_t slot, KeyMatcher keys) {
        Insert(key, place.hash, place.at, slot, keys);
    }
    void DropFirstAt(Place place);
    // Adds slots 0 to count - 1 of a whole list, those for which
    // `keyOf(slot, key)` gives a key, with the places of the keys a few
    // slots on loaded ahead: a list of a million lines would else wait for
    // memory at every one.
    template <class SlotKey>
    void AddAll(std::size_t count, SlotKey&& keyOf, KeyMatcher keys);
    // First slot of the key, or -1.
    std::int32_t First(std::string_view key, KeyMatcher keys) const;
    // Drops the first slot of the key's chain.
    void DropFirst(std::string_view key, KeyMatcher keys);
    // Only a hint: starts loading the place where the key's search begins,
    // so that a search a few keys later does not wait for memory.
    void Prefetch(KeyHash hash) const;
    // The next step, once that place is loaded: the first slot of the entry
    // there that may be the key's (its tag matches), so that the caller can
    // start loading the slot's line; -1 when none of the first places is.
    std::int32_t LikelyFirst(KeyHash hash) const;

  private:
    // All zero bytes are an unused entry, so fresh zeroed memory is an empty
    // table. An entry whose chain ran empty becomes a gap that searches pass
    // over and a new entry may take.
    struct Entry {
        std::uint32_t head;  // first slot + 1, or kFree, or kGap
        std::uint32_t tag;   // TagOf the key's hash
    };
    static constexpr std::uint32_t kFree = 0;
    static constexpr std::uint32_t kGap = ~std::uint32_t{0};
    static bool Live(const Entry& entry) { return entry.head != kFree && entry.head != kGap; }
    static std::int32_t HeadOf(const Entry& entry) {
        return static_cast<std::int32_t>(entry.head - 1);
    }
    // The high half of the hash, which the entry keeps: it tells the key's
    // place, so a larger table needs no key read again, and spares almost
    // every comparison of keys that differ (keys placed near each other have
    // tags near each other, but equal ones only by chance of 1 in 2^32
    // over the table's size).
    static std::uint32_t TagOf(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> 32);
    }
    static platform::MemoryBlock AllocateTable(std::size_t count, int threads = 1);

    std::size_t Probe(std::string_view key, std::uint64_t hash, KeyMatcher keys) const;
    // Add() once the key's search ended at `at`.
    void Insert(std::string_view key, std::uint64_t hash, std::size_t at, std::int32_t slot,
                KeyMatcher keys);
    // Where the search for a key starts: its tag scaled to the table, which
    // need not be a power of two.
    std::size_t Home(std::uint32_t tag) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * capacity_) >> 32);
    }
    std::size_t Next(std::size_t at) const { return at + 1 == capacity_ ? 0 : at + 1; }
    void Rehash(std::size_t capacity, int threads = 1);

    Place Locate(std::string_view key, KeyMatcher keys) const;

    // The last search, by the exact bytes of its key: a job looks a name up
    // and then deletes or adds it, and the second search is then free.
    mutable std::string lastKey_;
    mutable Place last_{0, 0};
    mutable bool haveLast_ = false;

    platform::MemoryBlock table_;
    Entry* entries_ = nullptr;  // the table's entries
    std::size_t capacity_ = 0;  // entries, at most 2^32
    std::size_t taken_ = 0;     // entries live or gaps
    std::size_t live_ = 0;      // entries live
    // Per slot: the next slot of the same key and, for the first slot of a
    // chain, its last one, which the entry has no room for; -1 for none (a
    // chain's first slot that is also its last). Links are kept only up to
    // the last slot that joined a chain of two or more: a list of distinct
    // keys, the usual case, then writes no links and touches no pages for
    // them.
    struct Link {
        std::int32_t next;
        std::int32_t tail;
    };
    Link LinkOf(std::int32_t slot) const {
        const auto at = static_cast<std::size_t>(slot);
        return at < links_.size() ? links_[at] : Link{-1, -1};
    }
    Link& LinkAt(std::int32_t slot);
    std::vector<Link> links_;
};

template <class SlotKey>
void LineIndex::AddAll(std::size_t count, SlotKey&& keyOf, KeyMatcher keys) {
    // A ring of the keys whose places are being loaded.
    constexpr std::size_t kAhead = 16;
    struct Pending {
        std::string_view key;
        std::uint64_t hash = 0;
        bool wanted = false;
    };
    std::array<Pending, kAhead> ring{};
    haveLast_ = false;
    for (std::size_t slot = 0; slot < count + kAhead; ++slot) {
        Pending& pending = ring[slot % kAhead];
        if (slot >= kAhead && pending.wanted) {
            const std::size_t added = slot - kAhead;
            Insert(pending.key, pending.hash, Probe(pending.key, pending.hash, keys),
                   static_cast<std::int32_t>(added), keys);
        }
        pending.wanted = slot < count && keyOf(slot, pending.key);
        if (pending.wanted) {
            pending.hash = text::FoldedHash(pending.key);
            __builtin_prefetch(&entries_[Home(TagOf(pending.hash))]);
        }
    }
}

}  // namespace mobconv::list
