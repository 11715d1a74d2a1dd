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

// How many lines ahead of its use each later step of a line is taken: its
// slot (`reachLine`) first, then, once that has arrived, its bytes
// (`reachText`).
inline constexpr std::size_t kLineAhead = 6;
inline constexpr std::size_t kTextAhead = 3;

// `look(slot, line)` sees each line of a batch first and must keep what it
// needs of it, since the view lasts only until the next line is read; then
// `use(slot)` handles the batch's lines in order, and `reachLine(slot)` and
// `reachText(slot)` are called for each line kLineAhead and kTextAhead lines
// before its use, for the loads that depend on what the steps before brought
// (TLineList::PrefetchNameLine, PrefetchNameText). A read failure met while
// a batch is filled is raised after the lines before it were handled, as
// reading line by line would raise it.
template <class Look, class ReachLine, class ReachText, class Use>
void ForEachLineInBatches(LineReader& reader, Look&& look, ReachLine&& reachLine,
                          ReachText&& reachText, Use&& use) {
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
        for (std::size_t slot = 0; slot < kLineAhead && slot < filled; ++slot) {
            reachLine(slot);
            if (slot >= kLineAhead - kTextAhead) reachText(slot - (kLineAhead - kTextAhead));
        }
        for (std::size_t slot = 0; slot < filled; ++slot) {
            if (slot + kLineAhead < filled) reachLine(slot + kLineAhead);
            if (slot + kTextAhead < filled) reachText(slot + kTextAhead);
            use(slot);
        }
        if (failure) std::rethrow_exception(failure);
        if (filled < kLineBatch) return;
    }
}

template <class Look, class Use>
void ForEachLineInBatches(LineReader& reader, Look&& look, Use&& use) {
    const auto none = [](std::size_t) {};
    ForEachLineInBatches(reader, look, none, none, use);
}

}  // namespace mobconv
