// The line split, the one rule by which bytes become lines: a line ends at
// CR LF, a lone CR or a lone LF; a last line without a break is still a line;
// the first NUL ends the text. The whole-text split, the piecewise reader and
// the file reader all go through here.
#pragma once

#include <cstddef>
#include <string_view>

#include "records/text/record_bytes.h"

namespace mobconv::text {

// Where a text ends for the line split: at its first NUL, or at its end.
std::size_t TextLength(std::string_view bytes);

// Where the first CR, LF or NUL at or after `from` is, or the size: a block
// of bytes at a time.
std::size_t FindLineBreak(std::string_view bytes, std::size_t from);

// How far the split of a text has come.
struct LineCursor {
    std::size_t begin = 0;    // start of the next line
    std::size_t scanned = 0;  // no break byte lies between begin and here
};

enum class LineStep {
    kLine,  // `line` is the next line; the cursor moved past its break
    kEnd,   // the text has ended
    kMore,  // only bytes after `bytes` can tell where the line ends
};

// The next line of `bytes`, the text as far as it is known so far, at the
// cursor; `complete` says that no bytes follow. kMore also comes for a CR as
// the last byte known, which may be the first half of a CR LF. A caller that
// appends bytes keeps the cursor (shifting both positions if it moves the
// bytes), so that no byte is searched twice. `line` views `bytes`.
LineStep NextLine(std::string_view bytes, bool complete, LineCursor& cursor,
                  std::string_view& line);

// Calls `each(line)` for every line of a complete text, in order.
template <class Each>
void ForEachLine(std::string_view text, Each&& each) {
    LineCursor cursor;
    std::string_view line;
    while (NextLine(text, true, cursor, line) == LineStep::kLine) each(line);
}

// Where a text known as far as `bytes` (no NUL among them) may be cut so that
// the lines before the cut and after it are the lines of the whole text: just
// after its last line break whose end is known, whatever bytes follow. A CR
// as the last byte is no such break, since an LF may follow. 0 when there is
// none. Each piece cut so is split on its own, as a complete text.
std::size_t LastLineEnd(std::string_view bytes);

}  // namespace mobconv::text
