// Byte comparisons that show code page 932 text as hex when they fail, since
// the terminal cannot show those bytes as they are.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/line_list.h"

namespace mobconv::test {

// "61 0D 0A" for "a\r\n"; "(empty)" for the empty text.
inline std::string Hex(std::string_view bytes) {
    if (bytes.empty()) return "(empty)";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (i > 0) out += ' ';
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
    return out;
}

// One line per entry, each in hex, for comparing line lists and records.
inline std::string HexLines(const std::vector<std::string>& lines) {
    std::string out = std::to_string(lines.size()) + " line(s)";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += "\n    [" + std::to_string(i) + "] " + Hex(lines[i]);
    }
    return out;
}

inline ::testing::AssertionResult SameBytes(const char* expectedExpr, const char* actualExpr,
                                            std::string_view expected, std::string_view actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualExpr << " differs from " << expectedExpr << "\n  expected: " << Hex(expected)
           << "\n    actual: " << Hex(actual);
}

inline ::testing::AssertionResult SameLines(const char* expectedExpr, const char* actualExpr,
                                            const std::vector<std::string>& expected,
                                            const std::vector<std::string>& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualExpr << " differs from " << expectedExpr
           << "\n  expected: " << HexLines(expected) << "\n    actual: " << HexLines(actual);
}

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

#define EXPECT_BYTES(expected, actual) \
    EXPECT_PRED_FORMAT2(::mobconv::test::SameBytes, expected, actual)
#define EXPECT_LINES(expected, actual) \
    EXPECT_PRED_FORMAT2(::mobconv::test::SameLines, expected, actual)
