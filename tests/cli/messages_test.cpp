// How mobconv-cli fills in its texts and quotes paths for the commands it suggests.
#include "cli/messages.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mobconv::test {
namespace {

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

constexpr WordCase kWords[] = {
    {"plain", "db/mob_drop_db.txt", "db/mob_drop_db.txt"},
    {"blank", "my db/a.txt", "'my db/a.txt'"},
    {"single_quote", "it's.txt", "'it'\\''s.txt'"},
    {"dollar", "$HOME.txt", "'$HOME.txt'"},
    {"non_ascii", "名前.txt", "'名前.txt'"},
    {"empty", "", "''"},
};

TEST(MessagesTest, ShellWordQuotesOnlyWhatNeedsIt) {
    for (const auto& c : kWords) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::ShellWord(c.path), c.word);
    }
}

}  // namespace
}  // namespace mobconv::test
