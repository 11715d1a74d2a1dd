// The frame of every section that the jobs write into their reports, spelled
// out here independently of the core's own constants.
#pragma once

#include <string>
#include <string_view>

namespace mobconv::test {

// 54 slashes frame every head line.
inline const std::string kSlashes(54, '/');

// "//　NAME について" in code page 932: the head line of a block in Error.txt
// or the report.
inline std::string HeadLine(std::string_view fileName) {
    return "//\x81\x40" + std::string(fileName) + " \x82\xC9\x82\xC2\x82\xA2\x82\xC4";
}

}  // namespace mobconv::test
