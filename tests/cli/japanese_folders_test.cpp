// The three commands run from inside a folder named 表 (whose code page 932
// form ends in 0x5C) on files with Japanese names, writing into and surveying
// a folder named あ (whose UTF-8 bytes look like code page 932 lead bytes),
// by relative and by absolute paths. On Windows every one of these names goes
// through UTF-16.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "records/file_system.h"
#include "records/platform/cp932.h"
#include "tests/cli/program.h"
#include "tests/support/job_outputs.h"
#include "tests/support/platform.h"
#include "tests/support/rows.h"

namespace mobconv::test {
namespace {

constexpr std::string_view kHyo = "表";
constexpr std::string_view kA = "あ";
constexpr std::string_view kSourceName = "名前.txt";
constexpr std::string_view kStatDbName = "能力.txt";
constexpr std::string_view kMissingName = "無い.txt";

// The names above are UTF-8, as the command line and the scratch folder take them. These are the
// code page 932 bytes that go into the files, because the outputs are compared byte for byte.
constexpr std::string_view kNamae = "\x96\xBC\x91\x4F";   // 名前
constexpr std::string_view kFutago = "\x91\x6F\x8E\x71";  // 双子
constexpr std::string_view kOmote = "\x95\x5C";           // 表

// Each line gets its CR LF, the last one too, so the result is a whole file as it stands.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

const std::string kSource =
    Lines({"1,ALPHA," + std::string(kNamae), "2,BETA," + std::string(kFutago)});
const std::string kStatDb = Lines({"1001,ALPHA,Name,1", "1002,OTHER,Thing,2"});
// GHOST has no row in kStatDb while ALPHA has one, so kReport lists GHOST alone.
const std::string kDropDb = Lines({"//MOB,ITEM", "ALPHA,x", "GHOST," + std::string(kOmote)});

const std::string kNameList =
    Lines({"ALPHA=" + std::string(kNamae), "BETA=" + std::string(kFutago)});
// ALPHA takes its name from kNameList. OTHER has no entry there and keeps Thing, and BETA has no
// row in kStatDb; kErrors expects exactly these two leftovers.
const std::string kConverted =
    Lines({"1001,ALPHA,\"" + std::string(kNamae) + "\",1", "1002,OTHER,\"Thing\",2"});
const std::string kErrors =
    ErrorTxt(Lines({"1002,OTHER,\"Thing\""}), Lines({"BETA=" + std::string(kFutago)}));
const std::string kReport = ReportBlock("mob_drop_db.txt", Lines({"GHOST"}));

struct FolderCase {
    const char* name;
    bool absolute;
};
constexpr FolderCase kCases[] = {{"relative_paths", false}, {"absolute_paths", true}};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class JapaneseFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(JapaneseFolderTest, AllThreeCommandsFromInside) {
    ScratchDir scratch;
    const std::string hyo = scratch / kHyo;
    const std::string sep(fs::kSeparator);
    const std::string inHyo = std::string(kHyo) + sep;
    const std::string inA = inHyo + std::string(kA) + sep;
    scratch.Write(inHyo + std::string(kSourceName), kSource);
    scratch.Write(inHyo + std::string(kStatDbName), kStatDb);
    // These files name GHOST only on a // line, and kReport has no block for them, so such a line
    // must not count as a use. mob_drop_db.txt is written after the loop, which would otherwise
    // overwrite it if its name is in the list.
    for (const std::string_view name : kDatabaseFileNames)
        scratch.Write(inA + std::string(name), Lines({"//header,GHOST"}));
    scratch.Write(inA + "mob_drop_db.txt", kDropDb);

    // An empty prefix leaves the paths relative, to be resolved against the child's working folder
    // 表. The absolute row puts that folder and a separator in front of the same names.
    const std::string from = GetParam().absolute ? hyo + sep : "";
    const std::string source = from + std::string(kSourceName);
    const std::string statDb = from + std::string(kStatDbName);
    const std::string a = from + std::string(kA);

    // The order of the runs matters: convert takes its names from the mob_jp.txt that this run
    // leaves in あ.
    const RunResult names = RunCli({"names", source, "--dir", a}, hyo);
    EXPECT_EQ(names.status, 0) << names.err;
    EXPECT_EQ(names.out, "mob_jp.txtが作成されました\n");
    const RunResult convert = RunCli({"convert", statDb, "--dir", a}, hyo);
    EXPECT_EQ(convert.status, 0) << convert.err;
    const RunResult survey = RunCli({"survey", statDb, a, "--dir", a}, hyo);
    EXPECT_EQ(survey.status, 0) << survey.err;

    // A missing output is compared as "(none)", so it shows up as a difference in bytes and not as
    // access to an empty optional.
    EXPECT_BYTES(scratch.Read(inA + "mob_jp.txt").value_or("(none)"), kNameList);
    EXPECT_BYTES(scratch.Read(inA + "mob_jp_stat_db.txt").value_or("(none)"), kConverted);
    EXPECT_BYTES(scratch.Read(inA + "Error.txt").value_or("(none)"), kErrors);
    EXPECT_BYTES(scratch.Read(inA + "mobReport.txt").value_or("(none)"), kReport);
    EXPECT_FALSE(scratch.Read(inA + "mob_jp_chk.txt").has_value());

    // Without --dir the current folder 表 is the program folder, and a
    // failure's message names the Japanese path in full.
    const RunResult missing = RunCli({"names", from + std::string(kMissingName)}, hyo);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "mobconv-cli: cannot open \"" +
                               ShownPath(hyo + sep + std::string(kMissingName)) +
                               "\": " + EnglishSystemText(SystemFailure::MissingFile) + "\n");
    // The earlier names run wrote into あ, so a mob_jp.txt directly in 表 can only come from this
    // one.
    const RunResult here = RunCli({"names", source}, hyo);
    EXPECT_EQ(here.status, 0) << here.err;
    EXPECT_BYTES(scratch.Read(inHyo + "mob_jp.txt").value_or("(none)"), kNameList);
}

INSTANTIATE_TEST_SUITE_P(Cli, JapaneseFolderTest, ::testing::ValuesIn(kCases), RowName{});

}  // namespace
}  // namespace mobconv::test
