// A hash index from a key (a line's name, or a whole line) to the slots of
// the lines that have it, in line order, keys compared by the name comparison.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/code_page.h"
#include "records/platform/memory_block.h"

namespace mobconv {

// A key's hash as the index computes it, kept by a caller that needs the
// same key's place twice (a prefetch, then a store), so that the key is
// hashed once.
struct KeyHash {
    std::uint64_t value = 0;
};

class LineIndex {
  public:
    explicit LineIndex(std::size_t expected);
    LineIndex(const LineIndex&) = delete;
    LineIndex& operator=(const LineIndex&) = delete;

    // Makes room for `expected` keys and slots in all, so that a list whose
    // size is known early grows its table once and not by doubling.
    void Reserve(std::size_t expected);

    static KeyHash HashOf(std::string_view key) { return {FoldedHash(key)}; }

    // Adds a slot at the end of its key's chain; slots come in rising order.
    void Add(std::string_view key, std::int32_t slot);
    // Where the search for a key ends: its entry, or the empty place that a
    // new entry of it takes. Valid until the next change of the index.
    struct Place {
        std::size_t at;
        std::uint64_t hash;
    };
    Place Search(std::string_view key, KeyHash hash) const {
        return {Probe(key, hash.value), hash.value};
    }
    // The same, with the hash computed here and the last search remembered.
    Place Search(std::string_view key) const { return Locate(key); }
    // First slot of the key whose search ended there, or -1.
    std::int32_t FirstAt(Place place) const;
    // Add() and DropFirst() once the key's search ended there; `key` must
    // outlast the index, as for Add().
    void AddAt(std::string_view key, Place place, std::int32_t slot) {
        Insert(key, place.hash, place.at, slot);
    }
    void DropFirstAt(Place place);
    // Adds slots 0 to count - 1 of a whole list, those for which
    // `keyOf(slot, key)` gives a key, with the places of the keys a few
    // slots on loaded ahead: a list of a million lines would else wait for
    // memory at every one.
    template <class SlotKey>
    void AddAll(std::size_t count, SlotKey&& keyOf);
    // First slot of the key, or -1.
    std::int32_t First(std::string_view key) const;
    // Drops the first slot of the key's chain.
    void DropFirst(std::string_view key);
    // Only a hint: starts loading the place where the key's search begins,
    // so that a search a few keys later does not wait for memory.
    void Prefetch(KeyHash hash) const;
    // The second step, once that place is loaded: when the entry there is
    // the key's, starts loading its key bytes and gives its first slot;
    // else -1.
    std::int32_t PrefetchKey(std::string_view key) const;

  private:
    // All zero bytes are an unused entry, so fresh zeroed memory is an
    // empty table.
    // 16 bytes, so that the table costs fewer fresh pages and cache lines:
    // keys of 64 KiB or more are rare and kept whole all the same, a 16-bit
    // tag of the hash spares almost every comparison of keys that differ, and
    // the last slot of a chain is kept with its first (see Link).
    struct Entry {
        const char* key;
        std::uint16_t keySize;  // the key's size, or kLongKey
        std::uint16_t tag;      // TagOf the key's hash
        std::int32_t head;
    };
    static constexpr std::uint16_t kLongKey = 0xFFFF;
    static bool Used(const Entry& entry) { return entry.key != nullptr; }
    // Bits of the hash that Home() does not use.
    static std::uint16_t TagOf(std::uint64_t hash) {
        return static_cast<std::uint16_t>(hash >> 48);
    }
    std::string_view KeyOf(const Entry& entry) const;
    // Sizes of the keys of kLongKey bytes or more, by their first byte's
    // address.
    std::unordered_map<const char*, std::size_t> longKeys_;
    static memory::Block AllocateTable(std::size_t count);

    std::size_t Probe(std::string_view key, std::uint64_t hash) const;
    // Add() once the key's search ended at `at`.
    void Insert(std::string_view key, std::uint64_t hash, std::size_t at, std::int32_t slot);
    // Where the search for a hash starts: its low half scaled to the table,
    // which need not be a power of two.
    std::size_t Home(std::uint32_t hash) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * capacity_) >> 32);
    }
    void Rehash(std::size_t capacity);

    Place Locate(std::string_view key) const;

    // The last search, by the exact bytes of its key: a job looks a name up
    // and then deletes or adds it, and the second search is then free.
    mutable std::string lastKey_;
    mutable Place last_{0, 0};
    mutable bool haveLast_ = false;

    memory::Block table_;
    Entry* entries_ = nullptr;  // the table's entries
    std::size_t capacity_ = 0;  // entries, at most 2^32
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
    std::size_t used_ = 0;
};

template <class SlotKey>
void LineIndex::AddAll(std::size_t count, SlotKey&& keyOf) {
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
            Insert(pending.key, pending.hash, Probe(pending.key, pending.hash),
                   static_cast<std::int32_t>(added));
        }
        pending.wanted = slot < count && keyOf(slot, pending.key);
        if (pending.wanted) {
            pending.hash = FoldedHash(pending.key);
            __builtin_prefetch(&entries_[Home(static_cast<std::uint32_t>(pending.hash))]);
        }
    }
}

}  // namespace mobconv
