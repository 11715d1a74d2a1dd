// How many terminal columns a UTF-8 text takes, for laying out the help:
// East Asian wide and fullwidth characters take two, every other one.
#pragma once

#include <cstddef>
#include <string_view>

namespace mobconv::cli {

std::size_t DisplayWidth(std::string_view utf8);

}  // namespace mobconv::cli
