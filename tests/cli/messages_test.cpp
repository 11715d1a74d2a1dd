// How mobconv-cli fills in its texts and quotes paths for the commands it
// suggests, for the shell of the platform.
#include "cli/messages.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "records/platform/terminal.h"
#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

// Each {} takes the next value. Text put in is not scanned again, so a value of {} stays as it is;
// values left over are dropped, and slots left over stay in the text.
TEST(MessagesTest, FillsTheSlotsInOrder) {
    EXPECT_EQ(cli::Fill("a {} b {}.", {"1", "22"}), "a 1 b 22.");
    EXPECT_EQ(cli::Fill("{}{}", {"x", "{}"}), "x{}");
    EXPECT_EQ(cli::Fill("no slot", {"x"}), "no slot");
    EXPECT_EQ(cli::Fill("left {} {}", {"x"}), "left x {}");
}

struct WordCase {
    const char* name;
    std::string_view path;
    std::string_view word;
};

// POSIX sh.
constexpr WordCase kShWords[] = {
    {"plain", "db/mob_drop_db.txt", "db/mob_drop_db.txt"},
    {"blank", "my db/a.txt", "'my db/a.txt'"},
    {"single_quote", "it's.txt", "'it'\\''s.txt'"},
    {"dollar", "$HOME.txt", "'$HOME.txt'"},
    {"backslash", "db\\a.txt", "'db\\a.txt'"},
    {"non_ascii", "名前.txt", "'名前.txt'"},
    {"empty", "", "''"},
    // What the terminal would not show as it is: every byte beyond ASCII as
    // \xHH, and "\" and "'" escaped, in $'...'.
    {"not_utf8", "a\xFF b/x.txt", "$'a\\xff b/x.txt'"},
    {"newline", "new\nline's\\", "$'new\\x0aline\\'s\\\\'"},
    {"tab", "a\tb", "$'a\\x09b'"},
    {"not_in_code_page_932", "caf\xC3\xA9", "$'caf\\xc3\\xa9'"},
    {"not_utf8_with_kanji", "名\xFF", "$'\\xe5\\x90\\x8d\\xff'"},
};

// cmd.
constexpr WordCase kCmdWords[] = {
    {"plain", "db\\mob_drop_db.txt", "db\\mob_drop_db.txt"},
    {"drive", "C:\\db\\a.txt", "C:\\db\\a.txt"},
    {"blank", "my db\\a.txt", "\"my db\\a.txt\""},
    {"single_quote", "it's.txt", "it's.txt"},
    {"ampersand", "a&b.txt", "\"a&b.txt\""},
    {"non_ascii", "名前.txt", "名前.txt"},
    {"empty", "", "\"\""},
};

// The shells differ in what needs quotes: it's.txt becomes 'it'\''s.txt' for sh, which has no
// escape inside single quotes, and stays bare for cmd. An empty path still needs its pair of
// quotes, or the argument would vanish.
TEST(MessagesTest, ShellWordQuotesOnlyWhatNeedsIt) {
    // Both tables are compiled on both platforms; only the choice between them differs.
    const std::span<const WordCase> words =
        kOnWindows ? std::span<const WordCase>(kCmdWords) : std::span<const WordCase>(kShWords);
    for (const auto& c : words) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ShellWord(c.path), c.word);
    }
}

// A path in a message: as it is, unless the terminal would not show it so;
// then as ShellWord's $'...' form (on Windows paths are text, always as they are).
TEST(MessagesTest, ShownPathEscapesOnlyWhatTheTerminalWouldNotShow) {
    const WordCase cases[] = {
        {"plain", "/data/my db/名前.txt", "/data/my db/名前.txt"},
        {"not_utf8", "/data/a\xFF", kOnWindows ? "/data/a\xFF" : "$'/data/a\\xff'"},
        {"newline", "/data/a\nb", kOnWindows ? "/data/a\nb" : "$'/data/a\\x0ab'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ShownPath(c.path), c.word);
    }
}

}  // namespace
}  // namespace mobconv::test
