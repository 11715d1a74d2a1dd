#include "records/list/line_index.h"

#include <algorithm>
#include <stdexcept>

#include "records/code_page.h"

namespace mobconv {

memory::Block LineIndex::AllocateTable(std::size_t count) {
    // Zeroed memory is a table of unused entries.
    return memory::Block(count * sizeof(Entry));
}

namespace {

// Entries for `keys` keys at a load of at most 2/3, which keeps the linear
// probes short; more would save memory and cost probes.
std::size_t CapacityFor(std::size_t keys) { return std::max<std::size_t>(16, keys / 2 * 3 + 3); }

bool Crowded(std::size_t used, std::size_t capacity) { return used * 3 > capacity * 2; }

}  // namespace

LineIndex::LineIndex(std::size_t expected) : capacity_(CapacityFor(expected)) {
    table_ = AllocateTable(capacity_);
    entries_ = reinterpret_cast<Entry*>(table_.data());
}

void LineIndex::Reserve(std::size_t expected) {
    if (CapacityFor(expected) > capacity_) Rehash(CapacityFor(expected));
}

std::string_view LineIndex::KeyOf(const Entry& entry) const {
    if (entry.keySize != kLongKey) return {entry.key, entry.keySize};
    return {entry.key, longKeys_.at(entry.key)};
}

std::size_t LineIndex::Probe(std::string_view key, std::uint64_t hash) const {
    const std::uint16_t tag = TagOf(hash);
    for (std::size_t i = Home(static_cast<std::uint32_t>(hash));;
         i = i + 1 == capacity_ ? 0 : i + 1) {
        const Entry& entry = entries_[i];
        if (!Used(entry) || (entry.tag == tag && NamesMatch(KeyOf(entry), key))) return i;
    }
}

LineIndex::Place LineIndex::Locate(std::string_view key) const {
    if (haveLast_ && key == lastKey_) return last_;
    const std::uint64_t hash = FoldedHash(key);
    last_ = Place{Probe(key, hash), hash};
    lastKey_.assign(key);
    haveLast_ = true;
    return last_;
}

void LineIndex::Rehash(std::size_t capacity) {
    if (capacity > (std::size_t{1} << 32)) throw std::length_error("line index too large");
    haveLast_ = false;
    memory::Block oldTable = std::move(table_);
    const Entry* const old = entries_;
    const std::size_t oldCapacity = capacity_;
    table_ = AllocateTable(capacity);
    entries_ = reinterpret_cast<Entry*>(table_.data());
    capacity_ = capacity;
    for (std::size_t e = 0; e < oldCapacity; ++e) {
        const Entry& entry = old[e];
        if (!Used(entry)) continue;
        // The entry keeps only a tag of the hash: the key is hashed again.
        std::size_t i = Home(static_cast<std::uint32_t>(FoldedHash(KeyOf(entry))));
        while (Used(entries_[i])) i = i + 1 == capacity_ ? 0 : i + 1;
        entries_[i] = entry;
    }
}

void LineIndex::Add(std::string_view key, std::int32_t slot) {
    const auto [found, hash] = Locate(key);
    Insert(key, hash, found, slot);
}

LineIndex::Link& LineIndex::LinkAt(std::int32_t slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (at >= links_.size()) links_.resize(at + 1, Link{-1, -1});
    return links_[at];
}

void LineIndex::Insert(std::string_view key, std::uint64_t hash, std::size_t at,
                       std::int32_t slot) {
    if (!Used(entries_[at])) {
        // A new entry takes an empty place that a remembered search may
        // have ended at.
        haveLast_ = false;
        if (Crowded(used_ + 1, capacity_)) {
            Rehash(std::min(capacity_ * 2, std::size_t{1} << 32));
            at = Probe(key, hash);
        }
        // A key needs a non-null pointer to mark its entry used, the empty
        // key too.
        const char* const data = key.data() != nullptr ? key.data() : "";
        auto size = static_cast<std::uint16_t>(key.size());
        if (key.size() >= kLongKey) {
            size = kLongKey;
            longKeys_[data] = key.size();
        }
        entries_[at] = Entry{data, size, TagOf(hash), -1};
        ++used_;
    }
    Entry& entry = entries_[at];
    if (entry.head < 0) {
        entry.head = slot;
        if (static_cast<std::size_t>(slot) < links_.size())
            links_[static_cast<std::size_t>(slot)] = {-1, -1};
        return;
    }
    const std::int32_t head = entry.head;
    const std::int32_t tail = LinkOf(head).tail;
    LinkAt(slot) = Link{-1, -1};
    LinkAt(tail < 0 ? head : tail).next = slot;
    LinkAt(head).tail = slot;
}

void LineIndex::Prefetch(KeyHash hash) const {
    __builtin_prefetch(&entries_[Home(static_cast<std::uint32_t>(hash.value))]);
}

std::int32_t LineIndex::PrefetchKey(std::string_view key) const {
    const std::uint64_t hash = FoldedHash(key);
    // The first few places of the search, which lie in the lines that the
    // first step loaded (or the one after): a fuller table moves many keys
    // off their first place.
    constexpr int kPlaces = 4;
    std::size_t at = Home(static_cast<std::uint32_t>(hash));
    for (int step = 0; step < kPlaces; ++step, at = at + 1 == capacity_ ? 0 : at + 1) {
        const Entry& entry = entries_[at];
        if (!Used(entry)) return -1;
        if (entry.tag == TagOf(hash)) {
            __builtin_prefetch(entry.key);
            return entry.head;
        }
    }
    return -1;
}

std::int32_t LineIndex::First(std::string_view key) const { return FirstAt(Locate(key)); }

std::int32_t LineIndex::FirstAt(Place place) const {
    const Entry& entry = entries_[place.at];
    return Used(entry) ? entry.head : -1;
}

void LineIndex::DropFirst(std::string_view key) { DropFirstAt(Locate(key)); }

void LineIndex::DropFirstAt(Place place) {
    Entry& entry = entries_[place.at];
    if (!Used(entry) || entry.head < 0) return;
    const Link first = LinkOf(entry.head);
    // A chain of two or more has its links; its new first slot takes the
    // last one over.
    if (first.next >= 0) links_[static_cast<std::size_t>(first.next)].tail = first.tail;
    entry.head = first.next;
}

}  // namespace mobconv
