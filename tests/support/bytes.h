// Byte comparisons that show code page 932 text as hex when they fail, since
// the terminal cannot show those bytes as they are.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace mobconv::test {

// "61 0D 0A" for "a\r\n"; "(empty)" for the empty text. Every byte is shown.
std::string Hex(std::string_view bytes);

// The same, whole for a short text, else only its first bytes, with its size.
std::string HexStart(std::string_view bytes);

// One line per entry, each in hex, for comparing line lists and records.
std::string HexLines(const std::vector<std::string>& lines);

// Where two texts part, for failure output: "first at byte N", then each side
// on lines of its own after `indent`, named, with its size and its bytes in
// hex; of a long text only the part around that byte is shown.
std::string ByteDifference(std::string_view firstName, std::string_view first,
                           std::string_view secondName, std::string_view second,
                           std::string_view indent);

// Byte equality for EXPECT_PRED_FORMAT2. The two sides are named by their
// expressions, so either may come first. A failure shows ByteDifference.
::testing::AssertionResult SameBytes(const char* firstExpr, const char* secondExpr,
                                     std::string_view first, std::string_view second);

// Equality of two line sequences, showing both in hex with the first line
// that differs.
::testing::AssertionResult SameLines(const char* firstExpr, const char* secondExpr,
                                     const std::vector<std::string>& first,
                                     const std::vector<std::string>& second);

}  // namespace mobconv::test

#define EXPECT_BYTES(first, second) EXPECT_PRED_FORMAT2(::mobconv::test::SameBytes, first, second)
#define EXPECT_LINES(first, second) EXPECT_PRED_FORMAT2(::mobconv::test::SameLines, first, second)
