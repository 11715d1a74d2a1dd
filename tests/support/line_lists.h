// Line lists to and from plain vectors, for building inputs and comparing
// results with EXPECT_LINES.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/line_list.h"

namespace mobconv::test {

// Every line of a list, in order, read through the public interface.
inline std::vector<std::string> LinesOf(const TLineList& list) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < list.LineCount(); ++i) lines.push_back(list.LineAt(i));
    return lines;
}

inline TLineList ListOf(const std::vector<std::string>& lines) {
    TLineList list;
    for (const auto& line : lines) list.AppendLine(line);
    return list;
}

}  // namespace mobconv::test
