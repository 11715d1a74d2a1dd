// Goes through a reader's lines a batch at a time, so that a job can read
// what it needs of the next lines and start their lookups' memory loads
// (TLineList::PrefetchName) before it handles the first of them: a lookup in
// a large list then no longer waits for memory one line after another.
#pragma once

#include <cstddef>
#include <exception>
#include <string_view>

#include "records/errors.h"
#include "records/line_reader.h"

namespace mobconv {

inline constexpr std::size_t kLineBatch = 16;

// How many lines ahead of its use a line's second step (`reach`) is taken.
inline constexpr std::size_t kReachAhead = 4;

// `look(slot, line)` sees each line of a batch first and must keep what it
// needs of it, since the view lasts only until the next line is read; then
// `use(slot)` handles the batch's lines in order, and `reach(slot)` is called
// for each line kReachAhead lines before its use, for the loads that depend
// on what the first ones brought (TLineList::PrefetchNameLine). A read
// failure met while a batch is filled is raised after the lines before it
// were handled, as reading line by line would raise it.
template <class Look, class Reach, class Use>
void ForEachLineInBatches(LineReader& reader, Look&& look, Reach&& reach, Use&& use) {
    for (;;) {
        std::size_t filled = 0;
        std::exception_ptr failure;
        std::string_view line;
        for (; filled < kLineBatch; ++filled) {
            try {
                if (!reader.Next(line)) break;
            } catch (const Exception&) {
                failure = std::current_exception();
                break;
            }
            look(filled, line);
        }
        for (std::size_t slot = 0; slot < kReachAhead && slot < filled; ++slot) reach(slot);
        for (std::size_t slot = 0; slot < filled; ++slot) {
            if (slot + kReachAhead < filled) reach(slot + kReachAhead);
            use(slot);
        }
        if (failure) std::rethrow_exception(failure);
        if (filled < kLineBatch) return;
    }
}

template <class Look, class Use>
void ForEachLineInBatches(LineReader& reader, Look&& look, Use&& use) {
    ForEachLineInBatches(
        reader, look, [](std::size_t) {}, use);
}

}  // namespace mobconv
