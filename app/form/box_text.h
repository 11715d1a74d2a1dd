// What the two boxes show of a text. A box lays out all of its text before
// it shows: a text of megabytes (a huge path pasted into a field, named by
// the failure it gives) would keep the window busy for minutes and make a
// box higher than the screen. Such a text is cut in its middle, which is
// where a path that makes up most of a message lies, and keeps its start and
// its end, so the user still sees what failed and why.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mobconv::form {

// The most characters a box shows, the cut mark included: a screen of lines
// at the box's width.
inline constexpr std::size_t kBoxCharacters = 1000;

// A code page 932 text of the core as a box shows it, in UTF-8: whole when
// it has at most kBoxCharacters characters; otherwise its first and last
// characters with window_texts::kCutMark between them, kBoxCharacters in all
// (one more after the mark than before it). A double-byte character is never
// cut, and only what is kept is converted, so a text of megabytes costs a
// scan and no conversion.
std::string BoxText(std::string_view cp932);

// The most columns that a box's line runs without a place to break it (a
// space, a line break, kana or kanji, which both systems' boxes break
// around); a wide character takes two. A box lays a longer run (a path of
// letters, which has no spaces) out on one line, wider than the screen.
inline constexpr std::size_t kLongestUnbroken = 100;

// A UTF-8 box text with `mark` put in wherever it would run longer than
// kLongestUnbroken columns without a place to break: the view's own break
// (a zero-width space where the toolkit breaks a line there, a line break
// where it breaks only at spaces). A text that has breaks of its own often
// enough, as messages do, stays as it is.
std::string WithLineBreaks(std::string_view utf8, std::string_view mark);

}  // namespace mobconv::form
