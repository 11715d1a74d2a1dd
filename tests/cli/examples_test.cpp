// The sample data in examples/ through all three commands, as its README
// tells: the outputs that the README describes, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "records/platform/cp932.h"
#include "tests/cli/program.h"
#include "tests/support/files.h"

namespace mobconv::test {
namespace {

// UTF-8 text with LF line ends as a file of the jobs holds it: code page 932
// with CR LF. The sample's characters all encode one way only.
std::string AsWritten(std::string_view utf8) {
    std::string crlf;
    for (const char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return platform::Utf8ToCp932(crlf);
}

// The newline before the closing parenthesis gives the last entry its CR LF. GIANT_MOTH has no row
// in kConverted and so turns up in kErrors.
constexpr std::string_view kNameList = R"(MOSS_SPRITE=苔の精
EMBER_NEWT=火蜥蜴
DUNE_BEETLE=砂丘甲虫
FROST_HARE=霜兎
GLOOM_OWL=陰り梟
IRON_CRAB=鉄蟹
MIRE_TOAD=泥沼蛙
SWORDFISH=ソードフィッシュ
STORM_KITE=嵐鳶
THORN_BOAR=茨猪
GIANT_MOTH=大蛾
)";

// The third field is the entry of kNameList under the row's second field, in quotes: 1001 finds
// MOSS_SPRITE and gets 苔の精. ASH_RAVEN and CAVE_BAT have no entry, so their rows stay in with the
// English name, quoted all the same.
constexpr std::string_view kConverted = R"(1001,MOSS_SPRITE,"苔の精",1,40,0,6,8,2,Earth
1002,EMBER_NEWT,"火蜥蜴",3,95,0,18,14,5,Fire
1003,DUNE_BEETLE,"砂丘甲虫",5,160,0,30,21,12,Earth
1004,FROST_HARE,"霜兎",2,70,0,11,10,3,Water
1005,GLOOM_OWL,"陰り梟",8,260,20,55,33,9,Dark
1006,IRON_CRAB,"鉄蟹",12,480,0,90,41,30,Water
1007,MIRE_TOAD,"泥沼蛙",4,130,0,24,17,6,Water
1008,SWORDFISH,"ソードフィッシュ",9,300,0,62,45,8,Water
1009,STORM_KITE,"嵐鳶",15,520,40,120,58,14,Wind
1010,THORN_BOAR,"茨猪",7,240,0,48,30,11,Earth
1012,ASH_RAVEN,"Ash Raven",10,330,10,70,39,10,Fire
1013,CAVE_BAT,"Cave Bat",3,80,0,15,12,2,Dark
)";

// Mismatches in both directions: first the rows without a name, cut to three fields, then the
// names without a row. A blank line parts the sections but none follows the last, unlike in the
// two reports below.
constexpr std::string_view kErrors = R"(//////////////////////////////////////////////////////
//　mob_stat_db.txt について
//////////////////////////////////////////////////////
1012,ASH_RAVEN,"Ash Raven"
1013,CAVE_BAT,"Cave Bat"

//////////////////////////////////////////////////////
//　mob_jp.txt について
//////////////////////////////////////////////////////
GIANT_MOTH=大蛾
)";

// Names that differ only in case count as one within a section: SHADE_LYNX and shade_lynx of
// kFullReport give a single line. Each section counts for itself, so SAND_WORM stands under two of
// them.
constexpr std::string_view kShortReport = R"(//////////////////////////////////////////////////////
//　mob_drop_db.txt について
//////////////////////////////////////////////////////
SHADE_LYNX

//////////////////////////////////////////////////////
//　mob_morph_db.txt について
//////////////////////////////////////////////////////
SAND_WORM
BRANCH_OF_DEAD_TREE

//////////////////////////////////////////////////////
//　skill_npc_db.txt について
//////////////////////////////////////////////////////
CRYSTAL_MOLE

//////////////////////////////////////////////////////
//　summon_mob.txt について
//////////////////////////////////////////////////////
MARSH_LEECH

//////////////////////////////////////////////////////
//　summon_monster.txt について
//////////////////////////////////////////////////////
SAND_WORM

)";

// The same five sections with whole rows in place of names. One unknown name is enough to list a
// row: the second morph row is there for BRANCH_OF_DEAD_TREE alone.
constexpr std::string_view kFullReport = R"(//////////////////////////////////////////////////////
//　mob_drop_db.txt について
//////////////////////////////////////////////////////
SHADE_LYNX,闇の爪,1000
shade_lynx,闇の毛皮,800

//////////////////////////////////////////////////////
//　mob_morph_db.txt について
//////////////////////////////////////////////////////
DUNE_BEETLE,IRON_CRAB,SAND_WORM,DUNE_BEETLE,IRON_CRAB,DUNE_BEETLE
MIRE_TOAD,MIRE_TOAD,BRANCH_OF_DEAD_TREE,MIRE_TOAD,MIRE_TOAD,MIRE_TOAD

//////////////////////////////////////////////////////
//　skill_npc_db.txt について
//////////////////////////////////////////////////////
CRYSTAL_MOLE,DIG,1

//////////////////////////////////////////////////////
//　summon_mob.txt について
//////////////////////////////////////////////////////
MIRE_TOAD,MARSH_LEECH,50

//////////////////////////////////////////////////////
//　summon_monster.txt について
//////////////////////////////////////////////////////
IRON_CRAB,SAND_WORM,sand_worm,IRON_CRAB,IRON_CRAB,IRON_CRAB

)";

TEST(ExamplesTest, AllThreeJobsGiveTheDescribedOutputs) {
    ScratchDir scratch;
    const std::string examples = MOBCONV_EXAMPLES_DIR;
    const std::string out = scratch.Path();

    // The names job goes first: convert is given no name list and takes the mob_jp.txt left in the
    // same folder.
    EXPECT_EQ(RunCli({"names", examples + "/mob_names.txt", "--dir", out}, out).status, 0);
    EXPECT_EQ(RunCli({"convert", examples + "/mob_stat_db.txt", "--dir", out}, out).status, 0);
    EXPECT_BYTES(scratch.Read("mob_jp.txt").value_or(""), AsWritten(kNameList));
    EXPECT_BYTES(scratch.Read("mob_jp_stat_db.txt").value_or(""), AsWritten(kConverted));
    EXPECT_BYTES(scratch.Read("Error.txt").value_or(""), AsWritten(kErrors));

    const std::vector<std::string> survey = {"survey", examples + "/mob_stat_db.txt",
                                             examples + "/database", "--dir", out};
    EXPECT_EQ(RunCli(survey, out).status, 0);
    EXPECT_BYTES(scratch.Read("mobReport.txt").value_or(""), AsWritten(kShortReport));
    // The full run writes to the same mobReport.txt, so the short report has to be compared before
    // it.
    std::vector<std::string> full = survey;
    full.push_back("--full");
    EXPECT_EQ(RunCli(full, out).status, 0);
    EXPECT_BYTES(scratch.Read("mobReport.txt").value_or(""), AsWritten(kFullReport));
    EXPECT_FALSE(scratch.Read("mob_jp_chk.txt").has_value());
}

// The UTF-8 copy of the name source is the codec's UTF-8 form of the code
// page 932 one, and the names job reads it as that: the same name list, and
// the notice on stderr.
TEST(ExamplesTest, Utf8NameSourceGivesTheSameNameList) {
    ScratchDir scratch;
    const std::string examples = MOBCONV_EXAMPLES_DIR;
    const std::string out = scratch.Path();
    const std::string utf8Source = examples + "/mob_names_utf8.txt";
    EXPECT_BYTES(ReadBytes(utf8Source),
                 platform::Cp932ToUtf8(ReadBytes(examples + "/mob_names.txt")));

    const RunResult run = RunCli({"names", utf8Source, "--dir", out, "--quiet"}, out);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "mobconv-cli: read " + utf8Source + " as UTF-8, converted to code page 932\n");
    EXPECT_BYTES(scratch.Read("mob_jp.txt").value_or(""), AsWritten(kNameList));
}

}  // namespace
}  // namespace mobconv::test
