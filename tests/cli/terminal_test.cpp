// The conversion of code page 932 messages for the terminal's codeset.
#include "cli/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/cli/program.h"

namespace mobconv::test {
namespace {

struct TerminalCase {
    const char* name;
    std::string_view cp932;
    const char* codeset;
    std::string_view expected;
};

// 名前 is 96 BC 91 4F in code page 932; 0x5C and 0x815F show that the decoding
// is code page 932's, not JIS Shift_JIS's.
constexpr TerminalCase kCases[] = {
    {"utf8", "a\x96\xBC\x91\x4F", "UTF-8", "a名前"},
    {"ascii_gets_utf8", "\x96\xBC\x91\x4F.", "ANSI_X3.4-1968", "名前."},
    {"backslash_stays", "C:\\x\x81\x5F", "UTF-8", "C:\\x＼"},
    {"euc_jp", "\x96\xBC\x91\x4F (2)", "EUC-JP", "\xCC\xBE\xC1\xB0 (2)"},
    {"latin1_lacks_kanji",
     "a\x96\xBC"
     "b\x91\x4F"
     "c",
     "ISO-8859-1", "a?b?c"},
    {"empty", "", "EUC-JP", ""},
};

TEST(TerminalTest, ConvertsForTheCodeset) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(cli::ForTerminal(c.cp932, c.codeset), c.expected);
    }
}

}  // namespace
}  // namespace mobconv::test
