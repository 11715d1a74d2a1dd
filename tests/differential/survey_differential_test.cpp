// The survey reads a database file once for all its columns, with its lines
// where they lie, and pipelines the lookups. Here random files are surveyed
// that way and by the literal rules through the line list (a pass per
// column over LoadLines' lines, each record split whole, each name's value
// looked up as text), and the report blocks, failures included, must agree
// byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "jobs/survey.h"
#include "records/core_texts.h"
#include "records/errors.h"
#include "records/line_list.h"
#include "records/platform/cp932.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_dir.h"

namespace mobconv {
namespace {

using test::ScratchDir;

// The survey as a pass per column over the list's lines; the block it
// appends, or the failure's message.
std::string ReferenceSurvey(const std::string& checkListPath, const std::string& databasePath,
                            const std::string& shownName, int lastColumn, ReportMode mode) {
    try {
        TLineList database;
        database.LoadLines(databasePath);
        TLineList checkList;
        checkList.LoadLines(checkListPath);
        TLineList record;
        TLineList findings;
        for (int column = 0; column <= lastColumn; ++column) {
            for (std::int32_t index = 1; index < database.LineCount(); ++index) {
                const std::string line = database.LineAt(index);
                record.SplitRecord(line);
                if (record.LineCount() == 0) continue;
                const std::string field = record.LineAt(column);  // fails when too short
                if (!checkList.LookupValue(field).empty()) continue;
                if (field.empty() || field == texts::kDeadTree) continue;
                const std::string finding = mode == ReportMode::Short ? field : record.JoinRecord();
                if (findings.FindLine(finding) == -1) findings.AppendLine(finding);
            }
        }
        if (findings.LineCount() == 0) return "";
        std::string block;
        block += std::string(texts::kSlashLine) + "\r\n";
        block += std::string(texts::kHeadPrefix) + platform::Utf8ToCp932(shownName) +
                 std::string(texts::kHeadSuffix) + "\r\n";
        block += std::string(texts::kSlashLine) + "\r\n";
        return block + findings.JoinLines() + "\r\n";
    } catch (const Exception& failure) {
        return "failure: " + failure.Message();
    }
}

std::string FastSurvey(const std::string& checkListPath, const std::string& databasePath,
                       int lastColumn, ReportMode mode) {
    try {
        TLineList report;
        SurveyFile(checkListPath, databasePath, lastColumn, mode, report);
        return report.JoinLines();
    } catch (const Exception& failure) {
        return "failure: " + failure.Message();
    }
}

// Names in the letter cases the check list and the files mix; ア and ヂ
// (0x83 0x41, 0x83 0x61) differ only as "A" and "a" do in their second byte.
constexpr std::array<std::string_view, 12> kNames{"MOB_1",
                                                  "mob_1",
                                                  "Mob_2",
                                                  "MOB_2",
                                                  "mob_3",
                                                  "OTHER",
                                                  "other",
                                                  "\x83\x41",
                                                  "\x83\x61",
                                                  "Branch_of_Dead_tree",
                                                  "branch_of_dead_tree",
                                                  "undefined"};

std::string CheckListText(std::mt19937& rng) {
    std::string text;
    const int lines = static_cast<int>(rng() % 14);
    for (int i = 0; i < lines; ++i) {
        switch (rng() % 8) {
            case 0:
                text += std::string(kNames[rng() % kNames.size()]) + "=";  // an empty value
                break;
            case 1:
                text += "no separator";
                break;
            default:
                text += std::string(kNames[rng() % kNames.size()]) + "=Value";
                break;
        }
        text += "\r\n";
    }
    return text;
}

// A field as a record text may spell it: plain, quoted, padded with blanks,
// empty, or with a lead byte and a blank, which the plain read does not take.
std::string FieldText(std::mt19937& rng) {
    const std::string name(kNames[rng() % kNames.size()]);
    switch (rng() % 10) {
        case 0:
            return "";
        case 1:
            return "\"" + name + "\"";
        case 2:
            return " " + name + "\t";
        case 3:
            return "\"two words\"";
        case 4:
            return "\x83\x41 x";
        case 5:
            return "\"\"";
        default:
            return name;
    }
}

std::string DatabaseText(std::mt19937& rng, int lastColumn, bool shortRecords) {
    static constexpr std::array<std::string_view, 3> kBreaks{"\r\n", "\n", "\r"};
    std::string text = "//header,with,fields\r\n";
    // Enough lines that the lookups' ring and its held lines wrap.
    const int lines = static_cast<int>(rng() % 80);
    for (int i = 0; i < lines; ++i) {
        switch (rng() % 12) {
            case 0:
                break;  // an empty line
            case 1:
                text += "  \t ";  // blanks only: no fields
                break;
            default: {
                int fields = lastColumn + 1 + static_cast<int>(rng() % 3);
                if (shortRecords && rng() % 16 == 0) fields = 1 + static_cast<int>(rng() % 6);
                for (int f = 0; f < fields; ++f) {
                    if (f > 0) text += rng() % 5 == 0 ? " , " : ",";
                    text += FieldText(rng);
                }
                // Lines past a scan block's 64 bytes.
                if (rng() % 6 == 0) text += "," + std::string(60 + rng() % 20, 'z');
                break;
            }
        }
        text += kBreaks[rng() % kBreaks.size()];
    }
    // The first NUL ends the text.
    if (rng() % 10 == 0) text += std::string(1, '\0') + "AFTER_THE_END\r\n";
    return text;
}

TEST(SurveyDifferential, OnePassAgreesWithAPassPerColumn) {
    std::mt19937 rng(13);
    ScratchDir dir;
    const std::string checkListPath = dir / "mob_jp_chk.txt";
    const std::string databasePath = dir / "mob_morph_db.txt";
    constexpr std::array<int, 5> kLastColumns{-1, 0, 1, 2, 5};
    for (int round = 0; round < 3000; ++round) {
        const int lastColumn = kLastColumns[rng() % kLastColumns.size()];
        const ReportMode mode = rng() % 2 == 0 ? ReportMode::Short : ReportMode::Full;
        const std::string checkList = CheckListText(rng);
        const std::string database = DatabaseText(rng, lastColumn, rng() % 4 == 0);
        dir.Write("mob_jp_chk.txt", checkList);
        dir.Write("mob_morph_db.txt", database);
        SCOPED_TRACE("round " + std::to_string(round) + ", last column " +
                     std::to_string(lastColumn) + "\ncheck list:\n" + test::Hex(checkList) +
                     "\ndatabase:\n" + test::Hex(database));
        ASSERT_PRED_FORMAT2(
            test::SameBytes, FastSurvey(checkListPath, databasePath, lastColumn, mode),
            ReferenceSurvey(checkListPath, databasePath, "mob_morph_db.txt", lastColumn, mode));
    }
}

// What the survey asks of the check list, against the value as text: on a
// list changed by stores and deletions (holes left in it), in every case.
TEST(SurveyDifferential, HasValueAgreesWithLookupValue) {
    std::mt19937 rng(14);
    for (int round = 0; round < 2000; ++round) {
        TLineList names;
        const int stores = static_cast<int>(rng() % 12);
        for (int i = 0; i < stores; ++i) {
            const std::string_view name = kNames[rng() % kNames.size()];
            if (rng() % 4 == 0) {
                names.AppendLine(std::string(name) + (rng() % 2 ? "=" : "=v"));
            } else {
                names.StoreValue(name, rng() % 3 == 0 ? "" : "value");
            }
        }
        for (const std::string_view name : kNames) {
            SCOPED_TRACE("round " + std::to_string(round) + ", name " + test::Hex(name) +
                         "\nlist:\n" + test::Hex(names.JoinLines()));
            const list::KeyHash hash = names.PrefetchName(name);
            ASSERT_EQ(names.HasValue(name, hash), !names.LookupValue(name).empty());
        }
    }
}

}  // namespace
}  // namespace mobconv
