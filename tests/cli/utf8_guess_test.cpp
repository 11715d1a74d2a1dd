// Whether the first bytes of an input look like UTF-8 rather than code page 932.
#include "cli/utf8_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/cli/program.h"
#include "tests/support/files.h"
#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

using cli::Utf8Guess;

struct GuessCase {
    const char* name;
    std::string_view head;
    Utf8Guess expected;
};

constexpr GuessCase kCases[] = {
    // 名前,ソードフィッシュ and half-width ｱｲ in code page 932.
    {"cp932_text", "1,A,\x96\xBC\x91\x4F,\x83\x5C\x81\x5B\x83\x68\r\n", Utf8Guess::NotUtf8},
    {"cp932_halfwidth_kana", "1,A,\xB1\xB2\r\n", Utf8Guess::NotUtf8},
    {"utf8", "1,A,名前,ソード\r\n", Utf8Guess::Utf8},
    {"utf8_four_bytes", "1,A,\xF0\x9F\x90\x89\r\n", Utf8Guess::Utf8},
    {"utf8_with_mark",
     "\xEF\xBB\xBF"
     "1,A,B\r\n",
     Utf8Guess::Utf8WithMark},
    {"mark_then_cp932", "\xEF\xBB\xBF\x96\xBC", Utf8Guess::Utf8WithMark},
    {"ascii_only", "1,A,Name\r\n2,B,Other\r\n", Utf8Guess::NotUtf8},
    {"empty", "", Utf8Guess::NotUtf8},
    {"binary",
     std::string_view("\x7F"
                      "ELF\x02\x01\x00\x00\xFF\xFE\x80\x81",
                      12),
     Utf8Guess::NotUtf8},
    // The head may end inside a character.
    {"utf8_cut_at_the_end", "1,A,名\xE5\x89", Utf8Guess::Utf8},
    {"utf8_then_cp932", "名前,\x96\xBC", Utf8Guess::NotUtf8},
    {"overlong_slash", "\xC0\xAF", Utf8Guess::NotUtf8},
    {"overlong_three_bytes", "\xE0\x80\xAF", Utf8Guess::NotUtf8},
    {"surrogate", "\xED\xA0\x80", Utf8Guess::NotUtf8},
    {"beyond_last_code_point", "\xF4\x90\x80\x80", Utf8Guess::NotUtf8},
    {"lone_continuation", "a\x80z", Utf8Guess::NotUtf8},
};

TEST(Utf8GuessTest, JudgesTheFirstBytes) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::GuessUtf8(c.head), c.expected);
    }
}

// The guess reads no more than its share of a large file, and nothing of
// what it cannot open as a regular file.
TEST(Utf8GuessTest, ReadsTheHeadOfRegularFilesOnly) {
    ScratchDir scratch;
    scratch.Write("big.txt", std::string(cli::kGuessBytes + 10, 'a'));
    scratch.Write("small.txt", "名前\r\n");
    EXPECT_EQ(cli::ReadHead(scratch / "big.txt"), std::string(cli::kGuessBytes, 'a'));
    EXPECT_EQ(cli::ReadHead(scratch / "small.txt"), "名前\r\n");
    EXPECT_EQ(cli::ReadHead(scratch / "missing.txt"), "");
    EXPECT_EQ(cli::ReadHead(scratch.Path()), "");
    // A FIFO would block a plain read until a writer came.
    if (!kOnWindows) {
        MakeFifo(scratch / "fifo");
        EXPECT_EQ(cli::ReadHead(scratch / "fifo"), "");
    }
}

}  // namespace
}  // namespace mobconv::test
