#include "records/list/line_index.h"

#include <algorithm>
#include <stdexcept>

#include "records/text/bytes.h"
#include "records/text/code_page.h"

namespace mobconv::list {

platform::MemoryBlock LineIndex::AllocateTable(std::size_t count, int threads) {
    // Zeroed memory is a table of unused entries. Its keys land all over it
    // and every search reads before an insert writes: its pages are all
    // wanted, and mapped at once.
    platform::MemoryBlock table(count * sizeof(Entry));
    table.Populate(threads);
    return table;
}

namespace {

// Entries for `keys` keys at a load of at most 2/3, which keeps the linear
// probes short; more would save memory and cost probes.
std::size_t CapacityFor(std::size_t keys) { return std::max<std::size_t>(16, keys / 2 * 3 + 3); }

bool Crowded(std::size_t taken, std::size_t capacity) { return taken * 3 > capacity * 2; }

constexpr std::size_t kLargestTable = std::size_t{1} << 32;

}  // namespace

LineIndex::LineIndex(std::size_t expected, int threads) : capacity_(CapacityFor(expected)) {
    table_ = AllocateTable(capacity_, threads);
    entries_ = reinterpret_cast<Entry*>(table_.data());
}

void LineIndex::Reserve(std::size_t expected, int threads) {
    if (CapacityFor(expected) > capacity_) Rehash(CapacityFor(expected), threads);
}

std::size_t LineIndex::Probe(std::string_view key, std::uint64_t hash, KeyMatcher keys) const {
    const std::uint32_t tag = TagOf(hash);
    std::size_t gap = capacity_;  // the first gap passed, which a new entry takes
    for (std::size_t i = Home(TagOf(hash));; i = Next(i)) {
        const Entry& entry = entries_[i];
        if (entry.head == kFree) return gap != capacity_ ? gap : i;
        if (entry.head == kGap) {
            if (gap == capacity_) gap = i;
        } else if (entry.tag == tag && keys.Matches(HeadOf(entry), key)) {
            return i;
        }
    }
}

LineIndex::Place LineIndex::Locate(std::string_view key, KeyMatcher keys) const {
    if (haveLast_ && text::bytes::Equal(key, lastKey_)) return last_;
    const std::uint64_t hash = text::FoldedHash(key);
    last_ = Place{Probe(key, hash, keys), hash};
    lastKey_.assign(key);
    haveLast_ = true;
    return last_;
}

void LineIndex::Rehash(std::size_t capacity, int threads) {
    if (capacity > kLargestTable) throw std::length_error("line index too large");
    haveLast_ = false;
    platform::MemoryBlock oldTable = std::move(table_);
    const Entry* const old = entries_;
    const std::size_t oldCapacity = capacity_;
    table_ = AllocateTable(capacity, threads);
    entries_ = reinterpret_cast<Entry*>(table_.data());
    capacity_ = capacity;
    // Gaps are left behind.
    for (std::size_t e = 0; e < oldCapacity; ++e) {
        const Entry& entry = old[e];
        if (!Live(entry)) continue;
        std::size_t i = Home(entry.tag);
        while (entries_[i].head != kFree) i = Next(i);
        entries_[i] = entry;
    }
    taken_ = live_;
}

void LineIndex::Add(std::string_view key, std::int32_t slot, KeyMatcher keys) {
    const auto [found, hash] = Locate(key, keys);
    Insert(key, hash, found, slot, keys);
}

LineIndex::Link& LineIndex::LinkAt(std::int32_t slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (at >= links_.size()) links_.resize(at + 1, Link{-1, -1});
    return links_[at];
}

void LineIndex::Insert(std::string_view key, std::uint64_t hash, std::size_t at, std::int32_t slot,
                       KeyMatcher keys) {
    if (!Live(entries_[at])) {
        // A new entry takes a place that a remembered search may have ended
        // at.
        haveLast_ = false;
        if (entries_[at].head == kFree) {
            if (Crowded(taken_ + 1, capacity_)) {
                // Many gaps need only a table of the same size without them.
                const std::size_t grown = Crowded(live_ * 2, capacity_)
                                              ? std::min(capacity_ * 2, kLargestTable)
                                              : capacity_;
                Rehash(grown);
                at = Probe(key, hash, keys);
            }
            if (entries_[at].head == kFree) ++taken_;
        }
        entries_[at] = Entry{static_cast<std::uint32_t>(slot) + 1, TagOf(hash)};
        ++live_;
        if (static_cast<std::size_t>(slot) < links_.size())
            links_[static_cast<std::size_t>(slot)] = {-1, -1};
        return;
    }
    const std::int32_t head = HeadOf(entries_[at]);
    const std::int32_t tail = LinkOf(head).tail;
    LinkAt(slot) = Link{-1, -1};
    LinkAt(tail < 0 ? head : tail).next = slot;
    LinkAt(head).tail = slot;
}

void LineIndex::Prefetch(KeyHash hash) const {
    __builtin_prefetch(&entries_[Home(TagOf(hash.value))]);
}

std::int32_t LineIndex::LikelyFirst(KeyHash hash) const {
    // The first few places of the search, which lie in the lines that the
    // first step loaded (or the one after): a fuller table moves many keys
    // off their first place.
    constexpr int kPlaces = 4;
    const std::uint32_t tag = TagOf(hash.value);
    std::size_t at = Home(TagOf(hash.value));
    for (int step = 0; step < kPlaces; ++step, at = Next(at)) {
        const Entry& entry = entries_[at];
        if (entry.head == kFree) return -1;
        if (Live(entry) && entry.tag == tag) return HeadOf(entry);
    }
    return -1;
}

std::int32_t LineIndex::First(std::string_view key, KeyMatcher keys) const {
    return FirstAt(Locate(key, keys));
}

std::int32_t LineIndex::FirstAt(Place place) const {
    const Entry& entry = entries_[place.at];
    return Live(entry) ? HeadOf(entry) : -1;
}

void LineIndex::DropFirst(std::string_view key, KeyMatcher keys) { DropFirstAt(Locate(key, keys)); }

void LineIndex::DropFirstAt(Place place) {
    Entry& entry = entries_[place.at];
    if (!Live(entry)) return;
    const Link first = LinkOf(HeadOf(entry));
    if (first.next < 0) {
        // The key's last slot: its entry becomes a gap.
        entry.head = kGap;
        --live_;
        return;
    }
    // A chain of two or more has its links; its new first slot takes the
    // last one over.
    links_[static_cast<std::size_t>(first.next)].tail = first.tail;
    entry.head = static_cast<std::uint32_t>(first.next) + 1;
}

}  // namespace mobconv::list
