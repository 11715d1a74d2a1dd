// The heading that starts each block of Error.txt and mobReport.txt: the
// file that the block is about, named between two lines of slashes.
#pragma once

#include <string_view>

#include "records/line_list.h"

namespace mobconv {

// Appends the three lines of the heading of `fileName` (code page 932) to
// `lines`; a line break in the name starts a line of its own, as it would in
// any line of the file.
void AppendHeading(TLineList& lines, std::string_view fileName);

}  // namespace mobconv
