// The conversion of code page 932 messages for the terminal's codeset.
#include "records/platform/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/cli/program.h"
#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

// The codeset as each platform names it; a row without one is not the
// platform's (an ASCII locale is Linux's, code page 932 Windows' own).
struct TerminalCase {
    const char* name;
    std::string_view cp932;
    const char* posixCodeset;
    const char* windowsCodeset;
    std::string_view expected;
};

// 名前 is 96 BC 91 4F in code page 932; 0x5C and 0x815F show that the decoding
// is code page 932's, not JIS Shift_JIS's.
constexpr TerminalCase kCases[] = {
    {"utf8", "a\x96\xBC\x91\x4F", "UTF-8", "CP65001", "a名前"},
    {"ascii_gets_utf8", "\x96\xBC\x91\x4F.", "ANSI_X3.4-1968", nullptr, "名前."},
    {"cp932_unchanged", "\x96\xBC\x81\x5F", nullptr, "CP932", "\x96\xBC\x81\x5F"},
    {"backslash_stays", "C:\\x\x81\x5F", "UTF-8", "CP65001", "C:\\x＼"},
    {"euc_jp", "\x96\xBC\x91\x4F (2)", "EUC-JP", "CP20932", "\xCC\xBE\xC1\xB0 (2)"},
    {"latin1_lacks_kanji",
     "a\x96\xBC"
     "b\x91\x4F"
     "c",
     "ISO-8859-1", "CP28591", "a?b?c"},
    {"empty", "", "EUC-JP", "CP20932", ""},
};

TEST(TerminalTest, ConvertsForTheCodeset) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const char* codeset = kOnWindows ? c.windowsCodeset : c.posixCodeset;
        if (codeset == nullptr) continue;
        EXPECT_BYTES(platform::ForTerminal(c.cp932, codeset), c.expected);
    }
}

}  // namespace
}  // namespace mobconv::test
