// The help's two columns as a terminal shows them: every description starts
// in the same column, counted in display columns (a Japanese character takes
// two), in both languages and in the help of every command.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cli/languages.h"
#include "tests/cli/program.h"

namespace mobconv::test {
namespace {

struct HelpCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

const HelpCase kHelps[] = {{"program", {"--help"}},
                           {"names", {"names", "--help"}},
                           {"convert", {"convert", "--help"}},
                           {"survey", {"survey", "--help"}}};

// Display columns: every character beyond ASCII in the help is a Japanese
// one, two columns wide.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ++columns;
        } else if (byte >= 0xC0) {
            columns += 2;
        }
    }
    return columns;
}

class HelpLayoutTest : public ::testing::TestWithParam<std::tuple<Language, HelpCase>> {};

TEST_P(HelpLayoutTest, DescriptionsStartInOneColumn) {
    const auto& [language, help] = GetParam();
    ScratchDir scratch;
    RunOptions options;
    options.locale = language.locale;
    const RunResult run = RunCli(help.args, scratch.Path(), options);
    ASSERT_EQ(run.status, 0) << run.err;

    // The lines of the groups: two blanks, a name, at least two blanks and
    // the description.
    std::istringstream lines(run.out);
    std::vector<std::pair<std::string, std::size_t>> starts;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  ") || line[2] == ' ') continue;
        const std::size_t gap = line.find("   ", 2);
        if (gap == std::string::npos) continue;
        const std::size_t description = line.find_first_not_of(' ', gap);
        if (description == std::string::npos) continue;
        starts.emplace_back(line, Columns(std::string_view(line).substr(0, description)));
    }
    ASSERT_GE(starts.size(), 3U) << run.out;
    for (const auto& [line, column] : starts) {
        EXPECT_EQ(column, starts.front().second) << line;
    }
}

std::string HelpLayoutName(const ::testing::TestParamInfo<std::tuple<Language, HelpCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Cli, HelpLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::ValuesIn(kHelps)),
                         HelpLayoutName);

}  // namespace
}  // namespace mobconv::test
