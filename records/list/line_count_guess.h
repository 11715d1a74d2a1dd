// The guess that sizes a list of lines as they come, from the text's size
// and the lines so far, so that a large list is not grown by doubling.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace mobconv::list {

// A list of a text's lines is sized from the number of lines that the text
// will about give (its size over the mean length of the lines read so far), so
// that it does not grow by doubling: each doubling copies the whole table
// and, for a moment, holds the old one beside the new. The guess is made
// after 4096 lines and again after every sixteen times as many, and never
// reserves more than sixteen times the lines read: a text whose first
// lines are much shorter than the rest would else reserve a table many
// times too large, whose sparse entries still cost whole pages.
class LineCountGuess {
  public:
    // `textBytes`, the size of the whole text, is only a hint: 0 for a size
    // not known, and the list then grows as it must.
    explicit LineCountGuess(std::uint64_t textBytes) : textBytes_(textBytes) {}

    // Counts `lines` lines of `bytes` bytes in all; gives a new guess when
    // they reach the next checkpoint, else 0.
    std::size_t Count(std::uint64_t lines, std::uint64_t bytes) {
        bytes_ += bytes + 2 * lines;  // CR LF, the usual break
        lines_ += lines;
        if (lines_ < checkpoint_) return 0;
        while (checkpoint_ <= lines_) checkpoint_ *= kStep;
        const std::uint64_t guess =
            textBytes_ / bytes_ * lines_ + textBytes_ % bytes_ * lines_ / bytes_;
        return static_cast<std::size_t>(std::min(guess + guess / 32, lines_ * kStep));
    }

  private:
    static constexpr std::uint64_t kStep = 16;
    std::uint64_t textBytes_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t lines_ = 0;
    std::uint64_t checkpoint_ = 4096;
};

}  // namespace mobconv::list
