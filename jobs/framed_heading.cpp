/*
 * Joins prefix, name and suffix before splitting, so a name with line breaks keeps the prefix on
 * its first piece and the suffix after its last.
 */
#include "jobs/framed_heading.h"

#include <string>

#include "records/core_texts.h"
#include "records/text/line_split.h"

namespace mobconv {

void AppendHeading(TLineList& lines, std::string_view fileName) {
    std::string head(texts::kHeadPrefix);
    head += fileName;
    head += texts::kHeadSuffix;
    lines.AppendLine(texts::kSlashLine);
    text::ForEachLine(head, [&](std::string_view line) { lines.AppendLine(line); });
    lines.AppendLine(texts::kSlashLine);
}

}  // namespace mobconv
