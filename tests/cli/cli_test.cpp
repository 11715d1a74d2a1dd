// mobconv-cli as a program: exit status, stdout, stderr and the files that it
// leaves in its folders, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "records/platform/cp932.h"
#include "tests/cli/program.h"
#include "tests/support/job_outputs.h"
#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

// Test names from the cases' own names.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    // The conversion lets one template serve cases whose name is a std::string and cases whose
    // name is a const char*. GoogleTest needs these names to be unique within a suite and made of
    // letters, digits and underscores, so a case called "survey-full" would be rejected.
    return std::string(param.param.name);
}

// Code page 932 bytes of the names in the fixtures.
constexpr std::string_view kNamae = "\x96\xBC\x91\x4F";   // 名前
constexpr std::string_view kFutago = "\x91\x6F\x8E\x71";  // 双子
// 0x5C is also the ASCII backslash. Code that scans bytes for a separator or an escape without
// regard to lead bytes would cut this name in half, so the expected files would no longer match.
constexpr std::string_view kYobi = "\x97\x5C\x94\xF5";    // 予備 (second byte 0x5C)
constexpr std::string_view kOmote = "\x95\x5C";           // 表 (second byte 0x5C)

// The closing messages as the terminal gets them.
constexpr std::string_view kNamesDone = "mob_jp.txtが作成されました\n";
// This message and the report's end in "。" while the one for names has no full stop. The tests
// compare stdout as a whole, so the difference counts.
constexpr std::string_view kConvertDone = "完了いたしました。\n";
constexpr std::string_view kReportDone = "mobReport.txtが作成されました。\n";

// The parts are views, copied before the call returns. A temporary such as std::string(200, 'X')
// can therefore be passed directly, because it lives until the end of the full expression.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const auto part : parts) out += part;
    return out;
}

// The lines as a file holds them: CR LF after every line.
std::string Lines(std::initializer_list<std::string> lines) {
    // An empty entry gives a bare CR LF, which is how the fixtures spell a blank line:
    // Lines({"GHOST", ""}) is "GHOST\r\n\r\n".
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// On a name in both sets the bytes of `over` win, and the other files of `base` stay. Merging can
// add or replace a file but not take one away, so a case that needs a file missing erases it from
// a copy.
Files Merge(Files base, const Files& over) {
    for (const auto& [name, bytes] : over) base[name] = bytes;
    return base;
}

// --- names ---
const std::string kSource = Lines({Cat({"1,ALPHA,", kNamae, ",5"}), Cat({"2,BETA,", kFutago})});
// A name list line joins the second and third columns of a source record with "=", so
// "1,ALPHA,名前,5" gives "ALPHA=名前". The trailing 5 is dropped, and BETA shows that three columns
// are enough.
const std::string kNameList = Lines({Cat({"ALPHA=", kNamae}), Cat({"BETA=", kFutago})});

// --- convert ---
// The name list, the converted database and Error.txt for two names in
// whatever encoding they come.
std::string ConvertNameList(std::string_view namae, std::string_view yobi) {
    return Lines({Cat({"ALPHA=", namae}), Cat({"SPARE=", yobi})});
}
std::string Converted(std::string_view namae) {
    return Lines({Cat({"1,ALPHA,\"", namae, "\",\"", namae, "\",5"}), "2,OTHER,\"Thing\",3"});
}
std::string Errors(std::string_view yobi) {
    return ErrorTxt(Lines({"2,OTHER,\"Thing\""}), Lines({Cat({"SPARE=", yobi})}));
}
const std::string kConvertNameList = ConvertNameList(kNamae, kYobi);
const std::string kStatDb = Lines({"1,ALPHA,Name,Name,5", "2,OTHER,Thing,3"});
const std::string kConverted = Converted(kNamae);
const std::string kErrors = Errors(kYobi);

// --- survey ---
const std::string kSurveyStatDb = Lines({"1001,PORING,Poring,1", "1002,LUNATIC,Lunatic,2"});
// This is the second and third column of the survey's stat database. The names on the left decide
// what counts as known: PORING and LUNATIC are, and other names become findings.
const std::string kCheckList = Lines({"PORING=Poring", "LUNATIC=Lunatic"});

// The eight database files under `folder`: a header line each, which is
// never surveyed, and findings in two of them.
Files Database(const std::string& folder) {
    Files files;
    for (const std::string_view name : kDatabaseFileNames) {
        files[folder + std::string(name)] = Lines({"//header,GHOST"});
    }
    files[folder + "mob_drop_db.txt"] =
        Lines({"//MOB,ITEM", "PORING,Jellopy", Cat({"GHOST,", kOmote}), "ghost,Cloth"});
    files[folder + "summon_mob.txt"] = Lines({"//GROUP,MOB", "LUNATIC,WOLF"});
    return files;
}

const std::string kShortReport = ReportBlock("mob_drop_db.txt", Lines({"GHOST"})) +
                                 ReportBlock("summon_mob.txt", Lines({"WOLF"}));
const std::string kFullReport =
    ReportBlock("mob_drop_db.txt", Lines({Cat({"GHOST,", kOmote}), "ghost,Cloth"})) +
    ReportBlock("summon_mob.txt", Lines({"LUNATIC,WOLF"}));

// Names in UTF-8. 名 and 予 alone are UTF-8 by the detection rule: read as
// code page 932, their last byte would pair with the line break. 名前 and 予備
// are valid as both and so stay code page 932.
constexpr std::string_view kMeiUtf8 = "名";
constexpr std::string_view kMei = "\x96\xBC";
constexpr std::string_view kYoUtf8 = "予";
constexpr std::string_view kYo = "\x97\x5C";
constexpr std::string_view kNamaeUtf8 = "名前";
// The mark is three bytes long, which is why the suggested command starts with "tail -c +4": tail
// counts from 1, so output begins at the first byte after the mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A word with a blank as the platform's shell quotes it: sh's single quotes,
// cmd's double quotes.
std::string Quoted(std::string_view word) {
    // The word is wrapped as it is, with no escaping inside, so it must not contain the quote
    // character itself.
    const std::string_view quote = kOnWindows ? "\"" : "'";
    return Cat({quote, word, quote});
}

// The notice for an input read as UTF-8, with its path as given.
std::string Utf8Notice(std::string_view path) {
    return Cat({"mobconv-cli: read ", path, " as UTF-8, converted to code page 932\n"});
}

// The summary lines on stderr.
constexpr std::string_view kNamesSummary = "mobconv-cli: records read: 2, names written: 2\n";
constexpr std::string_view kConvertSummary =
    "mobconv-cli: records converted: 1, not converted: 1 (see Error.txt), names left unused: 1\n";
// The survey's, with its files and their counts in its order; as the terminal
// gets it, spelled out once for the short report (the others are built).
constexpr std::string_view kShortSurveySummary =
    "mobconv-cli: findings: mob_drop_db.txt 1, mob_emote_db.txt 0, mob_morph_db.txt 0, "
    "mob_mvp_db.txt 0, skill_npc_db.txt 0, summon_mob.txt 1, summon_monster.txt 0, "
    "summon_slave.txt 0\n";
std::string SurveySummary(std::int64_t dropFindings) {
    return SummaryLine({dropFindings, 0, 0, 0, 0, 1, 0, 0});
}

// A run that succeeds: the files before, the arguments (run in the scratch
// folder), the closing message, the summary, and the files written or replaced.
struct CommandCase {
    std::string name;
    Files before;
    std::vector<std::string> args;
    // A view, so it must refer to text that outlives the case, such as the constants above. `err`
    // is an owned string because most cases build it from pieces.
    std::string_view out;
    std::string err;
    // Laid over `before` to get the expected folder, so an input need not be repeated here.
    Files written;
};

std::vector<CommandCase> CommandCases() {
    const Files survey = Merge(Database("db/"), {{"in/stat.txt", kSurveyStatDb}, {"out/keep", ""}});
    return {
        {"names_into_dir",
         {{"in/src.txt", kSource}, {"out/mob_jp.txt", "OLD=1\r\n"}},
         {"names", "in/src.txt", "--dir", "out"},
         kNamesDone,
         std::string(kNamesSummary),
         {{"out/mob_jp.txt", kNameList}}},
        {"names_into_dir_with_slash",
         {{"in/src.txt", kSource}, {"out/keep", ""}},
         {"names", "in/src.txt", "--dir", "out/"},
         kNamesDone,
         std::string(kNamesSummary),
         {{"out/mob_jp.txt", kNameList}}},
        {"names_default_dir_is_current_folder",
         {{"in/src.txt", kSource}},
         {"names", "in/src.txt"},
         kNamesDone,
         std::string(kNamesSummary),
         {{"mob_jp.txt", kNameList}}},
        {"convert_into_dir",
         {{"in/stat.txt", kStatDb},
          {"out/mob_jp.txt", kConvertNameList},
          {"out/Error.txt", "old\r\n"}},
         {"convert", "in/stat.txt", "--dir", "out"},
         kConvertDone,
         std::string(kConvertSummary),
         {{"out/mob_jp_stat_db.txt", kConverted}, {"out/Error.txt", kErrors}}},
        {"convert_default_dir_is_current_folder",
         {{"in/stat.txt", kStatDb}, {"mob_jp.txt", kConvertNameList}},
         {"convert", "in/stat.txt"},
         kConvertDone,
         std::string(kConvertSummary),
         {{"mob_jp_stat_db.txt", kConverted}, {"Error.txt", kErrors}}},
        {"survey_short",
         Merge(survey, {{"out/mobReport.txt", "old\r\n"}}),
         {"survey", "in/stat.txt", "db", "--dir", "out"},
         kReportDone,
         std::string(kShortSurveySummary),
         {{"out/mobReport.txt", kShortReport}}},
        {"survey_short_folder_with_slash",
         survey,
         {"survey", "in/stat.txt", "db/", "--dir", "out"},
         kReportDone,
         SurveySummary(1),
         {{"out/mobReport.txt", kShortReport}}},
        {"survey_full",
         survey,
         {"survey", "in/stat.txt", "db", "--full", "--dir", "out"},
         kReportDone,
         SurveySummary(2),
         {{"out/mobReport.txt", kFullReport}}},
        {"survey_full_folder_with_slash_default_dir",
         survey,
         {"survey", "--full", "in/stat.txt", "db/"},
         kReportDone,
         SurveySummary(2),
         {{"mobReport.txt", kFullReport}}},
        // On several threads: the same files as on one.
        {"names_on_two_threads",
         {{"in/src.txt", kSource}},
         {"names", "in/src.txt", "--threads", "2"},
         kNamesDone,
         std::string(kNamesSummary),
         {{"mob_jp.txt", kNameList}}},
        {"names_on_one_thread",
         {{"in/src.txt", kSource}},
         {"names", "--threads=1", "in/src.txt"},
         kNamesDone,
         std::string(kNamesSummary),
         {{"mob_jp.txt", kNameList}}},
        {"convert_on_two_threads",
         {{"in/stat.txt", kStatDb}, {"out/mob_jp.txt", kConvertNameList}},
         {"convert", "in/stat.txt", "--dir", "out", "--threads", "2"},
         kConvertDone,
         std::string(kConvertSummary),
         {{"out/mob_jp_stat_db.txt", kConverted}, {"out/Error.txt", kErrors}}},
        {"survey_on_the_most_threads",
         survey,
         {"survey", "--threads", "256", "in/stat.txt", "db", "--full", "--dir", "out"},
         kReportDone,
         SurveySummary(2),
         {{"out/mobReport.txt", kFullReport}}},
        {"names_quiet",
         {{"in/src.txt", kSource}},
         {"names", "in/src.txt", "-q"},
         "",
         "",
         {{"mob_jp.txt", kNameList}}},
        {"survey_quiet_before_command",
         survey,
         {"--quiet", "survey", "in/stat.txt", "db", "--dir", "out"},
         "",
         "",
         {{"out/mobReport.txt", kShortReport}}},
        // An input that is UTF-8 is told once and read as code page 932: the
        // outputs are those of the code page 932 input.
        {"names_utf8_source",
         {{"in/src.txt", Lines({Cat({"1,ALPHA,", kMeiUtf8})})}},
         {"names", "in/src.txt"},
         kNamesDone,
         Utf8Notice("in/src.txt") + "mobconv-cli: records read: 1, names written: 1\n",
         {{"mob_jp.txt", Lines({Cat({"ALPHA=", kMei})})}}},
        {"names_utf8_source_with_mark",
         {{"in/my src.txt", Lines({Cat({kByteOrderMark, "1,ALPHA,", kNamaeUtf8})})}},
         {"names", "in/my src.txt", "--quiet"},
         "",
         Utf8Notice("in/my src.txt"),
         {{"mob_jp.txt", Lines({Cat({"ALPHA=", kNamae})})}}},
        // Valid as both: read as code page 932, without a word.
        // 名前 in UTF-8 is also 蜷榊燕 in code page 932: Japanese read as
        // UTF-8, said with both readings.
        {"names_source_valid_as_both",
         {{"in/src.txt", Lines({Cat({"1,ALPHA,", kNamaeUtf8})})}},
         {"names", "in/src.txt"},
         kNamesDone,
         "mobconv-cli: in/src.txt reads as both UTF-8 and code page 932; read it as UTF-8. Line 1 "
         "as UTF-8: \"1,ALPHA,名前\", as code page 932: \"1,ALPHA,蜷榊燕\"\n"
         "mobconv-cli: records read: 1, names written: 1\n",
         {{"mob_jp.txt", Lines({Cat({"ALPHA=", kNamae})})}}},
        // ﾃｩ in code page 932 is é in UTF-8: Latin, so code page 932.
        {"names_source_valid_as_both_latin",
         {{"in/src.txt", Lines({"1,ALPHA,\xC3\xA9"})}},
         {"names", "in/src.txt"},
         kNamesDone,
         Cat({"mobconv-cli: in/src.txt reads as both UTF-8 and code page 932; read it as code "
              "page 932. Line 1 as UTF-8: \"1,ALPHA,",
              kOnWindows ? "?" : "\xC3\xA9",
              "\", as code page 932: \"1,ALPHA,ﾃｩ\"\n"
              "mobconv-cli: records read: 1, names written: 1\n"}),
         {{"mob_jp.txt", Lines({"ALPHA=\xC3\xA9"})}}},
        {"convert_utf8_name_list",
         {{"in/stat.txt", kStatDb}, {"out/mob_jp.txt", ConvertNameList(kMeiUtf8, kYoUtf8)}},
         {"convert", "in/stat.txt", "--dir", "out"},
         kConvertDone,
         Utf8Notice(ShownPath("out/mob_jp.txt")) + std::string(kConvertSummary),
         {{"out/mob_jp_stat_db.txt", Converted(kMei)}, {"out/Error.txt", Errors(kYo)}}},
        // The header line is never surveyed, so the findings stay the same.
        {"survey_utf8_database_file",
         Merge(survey, {{"db/summon_mob.txt", Lines({"//群れ,MOB", "LUNATIC,WOLF"})}}),
         {"survey", "in/stat.txt", "db", "--dir", "out"},
         kReportDone,
         Utf8Notice(ShownPath("db/summon_mob.txt")) + SurveySummary(1),
         {{"out/mobReport.txt", kShortReport}}},
    };
}

// Test names and failure output show a case by its name, not its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandTest : public ::testing::TestWithParam<CommandCase> {};

// The check list of the survey is gone afterwards, since the expected files
// hold none, and so are all temporary files of the replacements.
TEST_P(CommandTest, WritesItsFilesAndTheClosingMessage) {
    const CommandCase& c = GetParam();
    ScratchDir scratch;
    for (const auto& [name, bytes] : c.before) scratch.Write(name, bytes);

    const RunResult run = RunCli(c.args, scratch.Path());

    // The program's stderr is added to the failure text, since a wrong status alone would not tell
    // why the job failed.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    // The expected set still holds the inputs with their first bytes, so the test also fails when
    // a job changes or removes an input or leaves an extra file.
    EXPECT_FILES(scratch.Snapshot(Entries::FilesOnly), Merge(c.before, c.written));
}

INSTANTIATE_TEST_SUITE_P(Cli, CommandTest, ::testing::ValuesIn(CommandCases()),
                         CaseName<CommandCase>);

// A run that fails: the files before, the arguments, the message on stderr
// ("@" standing for the scratch folder's full path, %no-file% for the
// system's English text for a missing file), and the
// files that the failed run leaves besides those it found.
struct FailureCase {
    std::string name;
    Files before;
    std::vector<std::string> args;
    std::string err;
    // Usually empty. The survey cases that fail while reading the database list the check list
    // here, because it is written before the database files are read.
    Files left;
};

std::string Replace(std::string text, std::string_view placeholder, const std::string& by) {
    // The search goes on after the inserted text, so a replacement that holds the placeholder is
    // not expanded again: with "@" replaced by "/tmp/a@b" at 0, the next search starts at 8. The
    // placeholder must not be empty, or the loop would not end.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + by.size())) {
        text.replace(at, placeholder.size(), by);
    }
    return text;
}

std::vector<FailureCase> FailureCases() {
    const Files earlier = {{"out/mob_jp.txt", kNameList},
                           {"out/mob_jp_stat_db.txt", "old stat\r\n"},
                           {"out/Error.txt", "old errors\r\n"},
                           {"out/mobReport.txt", "old report\r\n"}};
    Files database = Merge(Database("db/"), {{"in/stat.txt", kSurveyStatDb}});
    Files lastFileMissing = database;
    lastFileMissing.erase("db/summon_slave.txt");
    Files morphTooShort = database;
    morphTooShort["db/mob_morph_db.txt"] = Lines({"//header", "A,B,C,D,E,F", "A,B,C", "A,B"});
    return {
        // The command line's own sentence, with the system's reason after it.
        {"names_missing_source",
         earlier,
         {"names", "missing.txt", "--dir", "out"},
         "mobconv-cli: cannot open \"@/missing.txt\": %no-file%\n",
         {}},
        // A record too short for its field, in the command line's words.
        {"names_record_too_short",
         Merge(earlier, {{"in/src.txt", Lines({"1,ALPHA"})}}),
         {"names", "in/src.txt", "--dir", "out"},
         "mobconv-cli: list index out of range (2)\n",
         {}},
        // A --dir that names nothing is named itself, with what makes it.
        {"names_dir_missing",
         {{"in/src.txt", kSource}},
         {"names", "in/src.txt", "--dir", "nowhere"},
         "mobconv-cli: the --dir folder nowhere does not exist; make it first with: mkdir "
         "nowhere\n",
         {}},
        {"convert_dir_missing_quoted",
         {{"in/stat.txt", kStatDb}},
         {"convert", "in/stat.txt", "--dir", "no where"},
         "mobconv-cli: the --dir folder no where does not exist; make it first with: mkdir " +
             Quoted("no where") + "\n",
         {}},
        {"convert_empty_line",
         Merge(earlier, {{"in/stat.txt", Lines({"1,ALPHA,Name", "", "2,B,C"})}}),
         {"convert", "in/stat.txt", "--dir", "out"},
         "mobconv-cli: list index out of range (1)\n",
         {}},
        {"convert_without_name_list",
         {{"in/stat.txt", kStatDb}, {"Error.txt", "old\r\n"}},
         {"convert", "in/stat.txt"},
         "mobconv-cli: cannot open \"@/mob_jp.txt\": %no-file%\n"
         "mobconv-cli: hint: there is no readable @/mob_jp.txt; make it first with: "
         "mobconv-cli names SOURCE\n",
         {}},
        {"convert_without_name_list_in_dir",
         {{"in/stat.txt", kStatDb}, {"my out/keep", ""}},
         {"convert", "in/stat.txt", "--dir", "my out"},
         "mobconv-cli: cannot open \"@/my out/mob_jp.txt\": %no-file%\n"
         "mobconv-cli: hint: there is no readable my out/mob_jp.txt; make it first with: "
         "mobconv-cli names SOURCE --dir " +
             Quoted("my out") + "\n",
         {}},
        // With the name list in place, a missing database gets no hint.
        {"convert_stat_db_missing",
         Merge(earlier, {{"in/stat.txt", kStatDb}}),
         {"convert", "in/missing.txt", "--dir", "out"},
         "mobconv-cli: cannot open \"@/in/missing.txt\": %no-file%\n",
         {}},
        // A missing file ends the whole survey: the earlier report stays, the
        // check list is left behind.
        {"survey_file_missing",
         Merge(earlier, lastFileMissing),
         {"survey", "in/stat.txt", "db", "--dir", "out"},
         "mobconv-cli: cannot open \"@/db/summon_slave.txt\": %no-file%\n",
         {{"out/mob_jp_chk.txt", kCheckList}}},
        {"survey_folder_missing",
         Merge(earlier, database),
         {"survey", "in/stat.txt", "nowhere", "--full", "--dir", "out"},
         "mobconv-cli: the folder \"@/nowhere\" does not exist\n",
         {{"out/mob_jp_chk.txt", kCheckList}}},
        // A UTF-8 character that code page 932 lacks (é) fails the job: the
        // notice comes first, and nothing is written.
        {"names_character_outside_code_page",
         Merge(earlier, {{"src.txt", Lines({"1,ALPHA,名", "2,BETA,caf\xC3\xA9"})}}),
         {"names", "src.txt", "--dir", "out"},
         // Where the terminal cannot show é (a pipe on Windows), "?".
         Cat({"mobconv-cli: \"@/src.txt\", line 2: the character \"", kOnWindows ? "?" : "é",
              "\" (U+00E9) is not in code page 932\n"}),
         {}},
        // Columns are the outer loop: the shortest record fails first.
        {"survey_record_too_short",
         Merge(earlier, morphTooShort),
         {"survey", "in/stat.txt", "db/", "--dir", "out"},
         "mobconv-cli: list index out of range (2)\n",
         {{"out/mob_jp_chk.txt", kCheckList}}},
    };
}

// It must be in the same namespace as the type, because GoogleTest finds it by argument-dependent
// lookup. Without it the failure output would fall back to a dump of the object's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, ShowsTheMessageAndKeepsEarlierOutputs) {
    const FailureCase& c = GetParam();
    ScratchDir scratch;
    for (const auto& [name, bytes] : c.before) scratch.Write(name, bytes);

    const RunResult run = RunCli(c.args, scratch.Path());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string err = Replace(ShownPath(c.err), "@", scratch.Path());
    err = Replace(err, "%no-file%", EnglishSystemText(SystemFailure::MissingFile));
    EXPECT_EQ(run.err, err);
    EXPECT_FILES(scratch.Snapshot(Entries::FilesOnly), Merge(c.before, c.left));
}

INSTANTIATE_TEST_SUITE_P(Cli, FailureTest, ::testing::ValuesIn(FailureCases()),
                         CaseName<FailureCase>);

// A file-size limit makes the write fail with a message, instead of the
// signal ending the process; the earlier file stays whole.
TEST(CliTest, FileSizeLimitGivesWriteError) {
    if (kOnWindows) GTEST_SKIP() << "Windows has no file-size limit for a process";
    ScratchDir scratch;
    scratch.Write("src.txt", Lines({Cat({"1,LONG_NAME_", std::string(200, 'X'), ",", kNamae})}));
    scratch.Write("mob_jp.txt", kNameList);

    RunOptions options;
    options.fileSizeLimit = 100;
    const RunResult run = RunCli({"names", "src.txt"}, scratch.Path(), options);

    EXPECT_EQ(run.status, 1);
    // Which file, and why.
    EXPECT_EQ(run.err,
              "mobconv-cli: cannot write \"" + scratch.Path() + "/mob_jp.txt\": File too large\n");
    EXPECT_FILES(
        scratch.Snapshot(Entries::FilesOnly),
        (Files{{"src.txt", Lines({Cat({"1,LONG_NAME_", std::string(200, 'X'), ",", kNamae})})},
               {"mob_jp.txt", kNameList}}));
}

// A plain ASCII locale, as scripts run under, still gets UTF-8.
TEST(CliTest, AsciiLocaleGetsUtf8) {
    ScratchDir scratch;
    scratch.Write("src.txt", kSource);
    RunOptions options;
    options.locale = "C";
    const RunResult run = RunCli({"names", "src.txt"}, scratch.Path(), options);
    EXPECT_EQ(run.status, 0) << run.err;
    // The closing message holds Japanese text, so a match shows that the output was neither
    // converted to the locale's character set nor filled with question marks.
    EXPECT_EQ(run.out, kNamesDone);
    EXPECT_EQ(run.err, kNamesSummary);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

// A usage error: status 2, nothing on stdout, one line with the hint on
// stderr, and no file touched.
TEST_P(UsageTest, GivesStatusTwoAndOneLineHint) {
    ScratchDir scratch;
    // The source exists, so a command line that got past the argument check would write mob_jp.txt
    // or fail with status 1, and either would be noticed.
    scratch.Write("src.txt", kSource);
    const RunResult run = RunCli(GetParam().args, scratch.Path());

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("mobconv-cli: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with(" (run 'mobconv-cli --help' for usage)\n")) << run.err;
    // The first line break must be the last character, which makes it a single line. On empty
    // output both sides would be npos and agree, so the checks above are what catch that.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_FILES(scratch.Snapshot(Entries::FilesOnly), (Files{{"src.txt", kSource}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageTest,
    ::testing::Values(UsageCase{"no_command", {}}, UsageCase{"unknown_command", {"bogus"}},
                      UsageCase{"unknown_option", {"names", "src.txt", "--frobnicate"}},
                      UsageCase{"names_without_source", {"names"}},
                      UsageCase{"names_extra_argument", {"names", "src.txt", "more.txt"}},
                      UsageCase{"dir_without_value", {"names", "src.txt", "--dir"}},
                      UsageCase{"dir_empty", {"names", "src.txt", "--dir", ""}},
                      UsageCase{"full_on_convert", {"convert", "src.txt", "--full"}},
                      UsageCase{"survey_without_folder", {"survey", "src.txt"}},
                      UsageCase{"survey_folder_empty", {"survey", "src.txt", ""}},
                      UsageCase{"threads_without_value", {"names", "src.txt", "--threads"}},
                      UsageCase{"threads_equals_nothing", {"names", "src.txt", "--threads="}}),
    CaseName<UsageCase>);

// A thread count that is no whole number from 1 to 256 is a usage error that
// names the value.
struct ThreadsCase {
    const char* name;
    std::vector<std::string> args;
    const char* value;
};

void PrintTo(const ThreadsCase& c, std::ostream* os) { *os << c.name; }

class ThreadsTest : public ::testing::TestWithParam<ThreadsCase> {};

TEST_P(ThreadsTest, RefusesACountOutOfRange) {
    ScratchDir scratch;
    scratch.Write("src.txt", kSource);
    const RunResult run = RunCli(GetParam().args, scratch.Path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Cat({"mobconv-cli: --threads takes a whole number from 1 to 256, not ",
                            GetParam().value, " (run 'mobconv-cli --help' for usage)\n"}));
    EXPECT_FILES(scratch.Snapshot(Entries::FilesOnly), (Files{{"src.txt", kSource}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ThreadsTest,
    ::testing::Values(
        ThreadsCase{"zero", {"names", "src.txt", "--threads", "0"}, "0"},
        ThreadsCase{"over_the_most", {"names", "src.txt", "--threads", "257"}, "257"},
        ThreadsCase{"far_over", {"convert", "src.txt", "--threads", "4294967298"}, "4294967298"},
        ThreadsCase{"word", {"survey", "src.txt", "db", "--threads", "abc"}, "abc"},
        ThreadsCase{"negative", {"names", "src.txt", "--threads", "-1"}, "-1"},
        ThreadsCase{"empty", {"names", "src.txt", "--threads", ""}, ""},
        ThreadsCase{"number_and_word", {"names", "--threads", "2x", "src.txt"}, "2x"},
        ThreadsCase{"blank_before", {"names", "src.txt", "--threads", " 2"}, " 2"},
        ThreadsCase{"fraction", {"names", "src.txt", "--threads", "1.5"}, "1.5"}),
    CaseName<ThreadsCase>);

// Without a known command, the line says what is wrong and lists the commands;
// a known command is never taken for an unknown one.
struct CommandListCase {
    const char* name;
    std::vector<std::string> args;
    // Compared with the whole of stderr, while UsageTest checks just its start and end. A change
    // of wording has to be made here too.
    const char* err;
};

void PrintTo(const CommandListCase& c, std::ostream* os) { *os << c.name; }

class CommandListTest : public ::testing::TestWithParam<CommandListCase> {};

TEST_P(CommandListTest, SaysWhatIsWrong) {
    ScratchDir scratch;
    const RunResult run = RunCli(GetParam().args, scratch.Path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CommandListTest,
    ::testing::Values(
        CommandListCase{"none",
                        {},
                        "mobconv-cli: no command given; the commands are names, convert, survey "
                        "(run 'mobconv-cli --help' for usage)\n"},
        CommandListCase{"unknown",
                        {"bogus"},
                        "mobconv-cli: unknown command 'bogus'; the commands are names, convert, "
                        "survey (run 'mobconv-cli --help' for usage)\n"},
        CommandListCase{"unknown_after_option_with_arguments",
                        {"-q", "Names", "src.txt", "--dir", "out"},
                        "mobconv-cli: unknown command 'Names'; the commands are names, convert, "
                        "survey (run 'mobconv-cli --help' for usage)\n"},
        CommandListCase{"unknown_option_before_known_command",
                        {"--frobnicate", "names", "src.txt"},
                        "mobconv-cli: not expected here: --frobnicate "
                        "(run 'mobconv-cli --help' for usage)\n"}),
    CaseName<CommandListCase>);

struct InfoCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;  // a text that the output holds
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

// Searched for as one block in the help of the program and of each command, so spacing and line
// breaks must match too.
constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0  the job is done: its closing message on stdout, a summary line on stderr\n"
    "  1  the job failed: the reason on stderr; earlier outputs are left as they were\n"
    "  2  usage error\n";

class InfoTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoTest, PrintsToStdoutWithStatusZero) {
    ScratchDir scratch;
    const RunResult run = RunCli(GetParam().args, scratch.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(GetParam().expected), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
    // Asking for help must leave the folder empty, even when a command such as names is given with
    // it.
    EXPECT_TRUE(scratch.Snapshot(Entries::FilesOnly).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cli, InfoTest,
    ::testing::Values(
        InfoCase{"help", {"--help"}, "Usage: mobconv-cli [OPTIONS] COMMAND"},
        InfoCase{"help_lists_names", {"--help"}, "\n  names "},
        InfoCase{"help_lists_convert", {"-h"}, "\n  convert "},
        InfoCase{"help_lists_survey", {"--help"}, "\n  survey "},
        InfoCase{"names_help", {"names", "--help"}, "mobconv-cli names [OPTIONS] SOURCE"},
        InfoCase{"convert_help", {"convert", "--help"}, "--dir DIR"},
        InfoCase{"survey_help", {"survey", "-h"}, "--full"},
        InfoCase{"help_quiet", {"--help"}, "-q,--quiet"},
        InfoCase{"names_help_quiet", {"names", "--help"}, "-q,--quiet"},
        InfoCase{"names_help_threads", {"names", "--help"}, "\n  --threads N  "},
        InfoCase{"convert_help_threads", {"convert", "--help"}, "\n  --threads N  "},
        InfoCase{"survey_help_threads", {"survey", "--help"}, "\n  --threads N  "},
        // The examples run as they stand in the platform's shell, from
        // making the output folder on.
        InfoCase{"help_examples",
                 {"--help"},
                 ShownPath("Examples, on the sample data:\n"
                           "  mkdir out\n"
                           "  mobconv-cli names examples/mob_names.txt --dir out\n"
                           "  mobconv-cli convert examples/mob_stat_db.txt --dir out\n"
                           "  mobconv-cli survey examples/mob_stat_db.txt examples/database "
                           "--full --dir out\n")},
        InfoCase{"help_exit_statuses", {"--help"}, kExitStatuses},
        InfoCase{"names_help_example",
                 {"names", "--help"},
                 ShownPath("Example:\n  mkdir out\n"
                           "  mobconv-cli names examples/mob_names.txt --dir out\n\n")},
        InfoCase{"names_help_exit_statuses", {"names", "--help"}, kExitStatuses},
        InfoCase{"convert_help_example",
                 {"convert", "--help"},
                 ShownPath("Example:\n  mkdir out\n"
                           "  mobconv-cli names examples/mob_names.txt --dir out\n"
                           "  mobconv-cli convert examples/mob_stat_db.txt --dir out\n\n")},
        InfoCase{"convert_help_exit_statuses", {"convert", "-h"}, kExitStatuses},
        InfoCase{"survey_help_example",
                 {"survey", "--help"},
                 ShownPath("Example:\n  mkdir out\n  mobconv-cli survey examples/mob_stat_db.txt "
                           "examples/database --full --dir out\n\n")},
        InfoCase{"survey_help_exit_statuses", {"survey", "--help"}, kExitStatuses},
        // The outputs' paths with the platform's separator.
        InfoCase{"help_names_outputs", {"--help"}, ShownPath("DIR/mob_jp.txt into STATDB")},
        InfoCase{"names_help_names_output", {"names", "--help"}, ShownPath(" DIR/mob_jp.txt ")},
        InfoCase{"help_all_has_every_command", {"--help-all"}, "\nsurvey\n"}),
    CaseName<InfoCase>);

TEST(CliTest, VersionIsProgramNameAndProjectVersion) {
    ScratchDir scratch;
    const RunResult run = RunCli({"--version"}, scratch.Path());
    EXPECT_EQ(run.status, 0);
    // MOBCONV_VERSION must expand to a string literal, since the three pieces are joined at
    // compile time. The blank before it is needed too: written directly after the quote, it would
    // be read as a literal suffix and not expanded.
    EXPECT_EQ(run.out, "mobconv-cli " MOBCONV_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace mobconv::test
