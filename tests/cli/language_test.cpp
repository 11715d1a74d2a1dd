// mobconv-cli speaks the user's language: under a Japanese locale every text
// of its own is the catalogue's Japanese one, under any other the English
// one. Each case names the catalogue's texts that its run must show; the
// fixed parts of each (around its "{}") must come out in the chosen language,
// and none of the other language's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_texts.h"
#include "tests/cli/languages.h"
#include "tests/cli/program.h"
#include "tests/support/job_outputs.h"
#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

namespace texts = cli::texts;

// The parts of a text between its slots, each of which its output holds as it is.
std::vector<std::string_view> FixedParts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t slot = text.find("{}", from);
        // After the last slot, `slot` is npos and the length is far too large, which substr cuts
        // at the end of the text. "a {} b {}." gives "a ", " b " and ".".
        const std::string_view part = text.substr(from, slot - from);
        // A slot at either end, or two side by side, leaves an empty part. It is dropped because
        // find would report it in any output.
        if (!part.empty()) parts.push_back(part);
        if (slot == std::string_view::npos) return parts;
        // This steps over the two characters of "{}". With a slot at the very end, `from` equals
        // the size, which substr still accepts; it throws only beyond that.
        from = slot + 2;
    }
}

// The help names the outputs as DIR\mob_jp.txt on Windows.
std::string WithOwnSeparators(std::string_view text) {
    std::string out(text);
    if (!kOnWindows) return out;
    // Each search may start again at the same place, because the replaced "DIR\" no longer
    // matches. The length stays the same, so `at` remains valid.
    for (std::size_t at = out.find("DIR/"); at != std::string::npos; at = out.find("DIR/", at)) {
        out[at + 3] = '\\';
    }
    return out;
}

// One run of the program: the files that exist before it, its arguments, the exit status and the
// texts it must show. The last two fields have defaults, so a row can stop after `shown`; a row
// that sets the size limit has to spell out `windowsOnly` too.
struct TextCase {
    const char* name;
    Files before;
    std::vector<std::string> args;
    int status;
    std::vector<const texts::Text*> shown;
    bool windowsOnly = false;
    // A file-size limit for the child (POSIX only), to make a save fail.
    unsigned long fileSizeLimit = 0;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

const std::string kSource = "1,ALPHA,A\r\n";
// ALPHA is in both this file and kNameList, OTHER only here and SPARE only in the list, so a
// conversion has a match and a leftover on each side.
const std::string kStatDb = "1,ALPHA,Name,Name,5\r\n2,OTHER,Thing,3\r\n";
const std::string kNameList = "ALPHA=A\r\nSPARE=B\r\n";

// The input of a survey: stat.txt beside a db folder with all the database files. Their one data
// row names GHOST, which stat.txt does not define.
Files Database() {
    Files files{{"stat.txt", kStatDb}};
    for (const std::string_view name : test::kDatabaseFileNames) {
        files["db/" + std::string(name)] = "//header\r\nGHOST,1,2,3,4,5,6,7,8,9\r\n";
    }
    return files;
}

std::vector<TextCase> TextCases() {
    using namespace texts;
    // The texts that the help of each of the three commands shares; `with` adds those of one
    // command.
    const std::vector<const Text*> everyCommand = {&kUsageLabel,  &kOptionsGroup, &kHelpFlag,
                                                   &kHelpAllFlag, &kQuietFlag,    &kThreadsOption,
                                                   &kExampleHead, &kExitStatuses};
    // `base` is taken by value, so everyCommand is unchanged for the next row.
    auto with = [](std::vector<const Text*> base, std::vector<const Text*> more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    // The rows expect status 0 for success, 1 for a run that fails at its work and 2 for a wrong
    // command line. In read_as_utf8 the bytes E5 90 8D are 名 in UTF-8, and the text about it is
    // expected although -q is given.
    return {
        // The help of the program and of every command.
        {"help",
         {},
         {"--help"},
         0,
         {&kDescription, &kUsageLabel, &kOptionsLabel, &kCommandLabel, &kOptionsGroup,
          &kCommandsGroup, &kHelpFlag, &kHelpAllFlag, &kVersionFlag, &kQuietFlag, &kNamesCommand,
          &kConvertCommand, &kSurveyCommand, &kExamplesHead, &kCommandHelp, &kExitStatuses}},
        {"names_help",
         {},
         {"names", "--help"},
         0,
         with(everyCommand,
              {&kNamesCommand, &kArgumentsGroup, &kRequiredLabel, &kSourceArgument, &kDirOption})},
        {"convert_help",
         {},
         {"convert", "--help"},
         0,
         with(everyCommand, {&kConvertCommand, &kArgumentsGroup, &kRequiredLabel,
                             &kEnglishStatDbArgument, &kDirOption})},
        {"survey_help",
         {},
         {"survey", "--help"},
         0,
         with(everyCommand,
              {&kSurveyCommand, &kArgumentsGroup, &kRequiredLabel, &kDefiningStatDbArgument,
               &kDatabaseFolderArgument, &kFullFlag, &kDirOption})},
        {"help_all",
         {},
         {"--help-all"},
         0,
         {&kNamesCommand, &kConvertCommand, &kSurveyCommand, &kSourceArgument, &kFullFlag}},
        // Each usage error, with the hint after it.
        {"no_command", {}, {}, 2, {&kNoCommand, &kUsageHint}},
        {"unknown_command", {}, {"bogus"}, 2, {&kUnknownCommand, &kUsageHint}},
        {"missing_argument", {}, {"names"}, 2, {&kMissingArgument, &kUsageHint}},
        {"unexpected_argument",
         {},
         {"names", "a.txt", "b.txt"},
         2,
         {&kUnexpectedArguments, &kUsageHint}},
        {"unknown_option",
         {},
         {"convert", "a.txt", "--full"},
         2,
         {&kUnexpectedArguments, &kUsageHint}},
        {"missing_value", {}, {"names", "a.txt", "--dir"}, 2, {&kMissingValue, &kUsageHint}},
        {"empty_folder", {}, {"survey", "a.txt", ""}, 2, {&kEmptyFolderName, &kUsageHint}},
        {"flag_value", {}, {"names", "a.txt", "--quiet=maybe"}, 2, {&kInvalidValue, &kUsageHint}},
        {"thread_count_range",
         {},
         {"names", "a.txt", "--threads", "0"},
         2,
         {&kThreadCountRange, &kUsageHint}},
        {"thread_count_word",
         {},
         {"convert", "a.txt", "--threads", "many"},
         2,
         {&kThreadCountRange, &kUsageHint}},
        {"quote_ran_on",
         {},
         {"survey", "stat.txt", "db\" --dir out"},
         2,
         {&kQuoteRanOn, &kUsageHint},
         true},
        // The summaries and the hints.
        {"names_summary", {{"src.txt", kSource}}, {"names", "src.txt"}, 0, {&kNamesSummary}},
        {"convert_summary",
         {{"stat.txt", kStatDb}, {"mob_jp.txt", kNameList}},
         {"convert", "stat.txt"},
         0,
         {&kConvertSummary}},
        {"survey_summary", Database(), {"survey", "stat.txt", "db"}, 0, {&kSurveySummary}},
        {"name_list_first",
         {{"stat.txt", kStatDb}},
         {"convert", "stat.txt"},
         1,
         {&kMakeNameListFirst}},
        {"missing_dir",
         {{"src.txt", kSource}},
         {"names", "src.txt", "--dir", "out"},
         1,
         {&kMissingDirFolder}},
        {"write_failed",
         {{"src.txt", kSource}},
         {"names", "src.txt"},
         1,
         {&kWriteFailed},
         false,
         4},
        {"read_as_utf8",
         {{"src.txt", "1,ALPHA,\xE5\x90\x8D\r\n"}},
         {"names", "src.txt", "-q"},
         0,
         {&kReadAsUtf8}},
    };
}

// Each case runs once in each language, so the texts that one run must show are those that the
// other must not.
class LanguagesTest : public ::testing::TestWithParam<std::tuple<Language, TextCase>> {};

TEST_P(LanguagesTest, EveryTextInTheUsersLanguage) {
    const auto& [language, c] = GetParam();
    if (c.windowsOnly && !kOnWindows) GTEST_SKIP() << "cmd's quoting rule is Windows'";
    if (c.fileSizeLimit != 0 && kOnWindows) GTEST_SKIP() << "Windows has no file-size limit";
    ScratchDir scratch;
    for (const auto& [name, bytes] : c.before) scratch.Write(name, bytes);
    RunOptions options;
    options.locale = language.locale;
    // The limit binds the child alone; the input files are already written by this process. In
    // write_failed it is 4 bytes, while the list made from kSource, "ALPHA=A" with CR LF, needs 9,
    // so the save cannot finish.
    options.fileSizeLimit = c.fileSizeLimit;

    const RunResult run = RunCli(c.args, scratch.Path(), options);

    EXPECT_EQ(run.status, c.status) << run.err;
    // The two streams are joined because a case says which texts appear, not where they appear.
    const std::string shown = run.out + run.err;
    for (const texts::Text* text : c.shown) {
        const std::string_view chosen = language.japanese ? text->japanese : text->english;
        const std::string_view other = language.japanese ? text->english : text->japanese;
        // The values in the slots vary with the run, so a text is searched for piece by piece. The
        // order of the pieces and the distance between them are not checked.
        for (const std::string_view part : FixedParts(chosen)) {
            const std::string onThisSystem = WithOwnSeparators(part);
            EXPECT_NE(shown.find(onThisSystem), std::string::npos)
                << "missing: " << onThisSystem << "\n"
                << shown;
        }
        for (const std::string_view part : FixedParts(other)) {
            // A piece that both languages share, such as an option's name or punctuation, proves
            // nothing about the language and would fail a correct output, so it is passed over.
            if (chosen.find(part) != std::string_view::npos) continue;
            EXPECT_EQ(shown.find(part), std::string::npos) << "other language: " << part;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, LanguagesTest,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::ValuesIn(TextCases())),
                         [](const ::testing::TestParamInfo<std::tuple<Language, TextCase>>& param) {
                             // The language comes first, as in Japanese_help and English_help,
                             // which keeps the names unique across the combinations. GoogleTest
                             // takes only letters, digits and underscores here, so the names of
                             // new rows must keep to them.
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

// The one choice of language: a Japanese locale of any spelling, and no
// other; LC_ALL before LC_MESSAGES before LANG, an empty one passed over.
struct LocaleCase {
    const char* name;
    const char* locale;  // LC_ALL; none when empty
    std::vector<std::string> environment;
    bool japanese;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, JapaneseOnlyForJapanese) {
    if (kOnWindows) GTEST_SKIP() << "Windows takes the user's display language";
    ScratchDir scratch;
    RunOptions options;
    // RunCli drops the locale variables of the test's own environment, so a row sees only what it
    // sets. An empty locale leaves LC_ALL unset, which lets the LC_MESSAGES and LANG entries
    // decide.
    options.locale = GetParam().locale;
    options.environment = GetParam().environment;
    // An unknown command is the shortest way to a text of the program's own: it needs no files and
    // ends with the usage hint.
    const RunResult run = RunCli({"bogus"}, scratch.Path(), options);
    const texts::Text& text = texts::kUsageHint;
    // The hint is searched for whole and not through FixedParts, which works as long as it has no
    // slot to fill.
    EXPECT_NE(run.err.find(GetParam().japanese ? text.japanese : text.english), std::string::npos)
        << run.err;
}

// The row "jam" shows that the language has to be ja itself and not merely begin with it. The last
// two rows set MOBCONV_LANG against LC_ALL, and MOBCONV_LANG wins.
INSTANTIATE_TEST_SUITE_P(
    Cli, LocaleTest,
    ::testing::Values(
        LocaleCase{"all_utf8", "ja_JP.UTF-8", {}, true}, LocaleCase{"all_bare", "ja_JP", {}, true},
        LocaleCase{"all_language_only", "ja", {}, true}, LocaleCase{"all_c", "C.UTF-8", {}, false},
        LocaleCase{"all_english", "en_US.UTF-8", {}, false},
        LocaleCase{"all_other_ja_prefix", "jam", {}, false},
        LocaleCase{"all_before_messages", "C.UTF-8", {"LC_MESSAGES=ja_JP.UTF-8"}, false},
        LocaleCase{"messages_before_lang", "", {"LC_MESSAGES=ja_JP.UTF-8", "LANG=C.UTF-8"}, true},
        LocaleCase{"messages_english", "", {"LC_MESSAGES=C.UTF-8", "LANG=ja_JP.UTF-8"}, false},
        LocaleCase{"empty_messages_passed_over", "", {"LC_MESSAGES=", "LANG=ja_JP.UTF-8"}, true},
        LocaleCase{"lang_alone", "", {"LANG=ja_JP.UTF-8"}, true},
        LocaleCase{"nothing_set", "", {}, false},
        LocaleCase{"chosen_english", "ja_JP.UTF-8", {"MOBCONV_LANG=en"}, false},
        LocaleCase{"chosen_japanese", "C.UTF-8", {"MOBCONV_LANG=ja"}, true}),
    [](const ::testing::TestParamInfo<LocaleCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace mobconv::test
