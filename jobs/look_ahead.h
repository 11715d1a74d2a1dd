// The memory look-ahead of a job that looks up many names in a large name
// list, one record after another, knowing the names of the records after the
// one at hand. A lookup waits for memory three times, each load needing the
// one before it: the name's place in the index, the slot of the line found
// there, the line's bytes. Started in steps some records before the lookup,
// each load has arrived when the next one needs it, and all three when the
// lookup comes, so that the loads of several lookups overlap instead of
// following each other.
#pragma once

#include <cstddef>

#include "records/line_list.h"

namespace mobconv {

// How many records before its lookup each load starts: three records between
// the steps, so that the load a step needs has arrived when it starts, while
// the loads under way stay few enough to stay in the cache. Written once for
// every job that looks names up record after record; the jobs' timings at a
// million records (bench/) are the check of a change here.
inline constexpr std::size_t kPlaceAhead = 9;
inline constexpr std::size_t kLineAhead = 6;
inline constexpr std::size_t kTextAhead = 3;

// How many records before its store the name list builder, on several
// threads, starts loading a name's place in the index: its records' names
// were hashed on the other threads, so the place is the only load, and
// its stores, one after another, are all that the step in line order does.
inline constexpr std::size_t kStoreAhead = 8;

// Which of the loads a job starts here: a job whose reading already started
// the loads of the index places (TLineList::PrefetchName) leaves them out,
// and reads that far ahead of its lookups (a batch of lines, or a queue of
// fields kPlaceAhead deep).
struct LookAheadLoads {
    bool place;
    bool lineAndText;
};
inline constexpr LookAheadLoads kEveryLoad{true, true};
inline constexpr LookAheadLoads kLineAndTextLoads{false, true};

// Before the lookup of record `at` of `count`: starts the loads of the
// records that many ahead. `hashAt(i)` gives a pointer to the hash of record
// i's name, or nullptr for a record that looks up none.
template <class HashAt>
void LoadAhead(const TLineList& list, std::ptrdiff_t at, std::size_t count, LookAheadLoads loads,
               HashAt&& hashAt) {
    // The hash of the record `ahead` records after `at`, or nullptr past the
    // ends or for a record without a name.
    const auto ahead = [&](std::size_t distance) -> const list::KeyHash* {
        const std::ptrdiff_t record = at + static_cast<std::ptrdiff_t>(distance);
        if (record < 0 || static_cast<std::size_t>(record) >= count) return nullptr;
        return hashAt(static_cast<std::size_t>(record));
    };
    if (loads.place) {
        if (const list::KeyHash* hash = ahead(kPlaceAhead)) list.PrefetchNamePlace(*hash);
    }
    if (loads.lineAndText) {
        if (const list::KeyHash* hash = ahead(kLineAhead)) list.PrefetchNameLine(*hash);
        if (const list::KeyHash* hash = ahead(kTextAhead)) list.PrefetchNameText(*hash);
    }
}

// Before the lookup of record 0: the loads of the first records, in the
// steps that the records before them would have started.
template <class HashAt>
void LoadFirst(const TLineList& list, std::size_t count, LookAheadLoads loads, HashAt&& hashAt) {
    const std::size_t farthest = loads.place ? kPlaceAhead : kLineAhead;
    for (std::ptrdiff_t at = -static_cast<std::ptrdiff_t>(farthest); at < 0; ++at)
        LoadAhead(list, at, count, loads, hashAt);
}

}  // namespace mobconv
