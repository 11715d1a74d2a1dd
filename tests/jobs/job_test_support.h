// What the job tests share besides the common test support: the fixed texts
// the jobs write, spelled out here independently of the core's own constants,
// and the inputs that several tests start from.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "records/errors.h"
#include "tests/support/bytes.h"
#include "tests/support/failures.h"
#include "tests/support/report_texts.h"
#include "tests/support/rows.h"
#include "tests/support/scratch_dir.h"

namespace mobconv::test {

// //　mob_stat_db.txt について (28 bytes)
inline constexpr std::string_view kStatDbHead =
    "//\x81\x40mob_stat_db.txt \x82\xC9\x82\xC2\x82\xA2\x82\xC4";
// //　mob_jp.txt について (23 bytes)
inline constexpr std::string_view kNameListHead =
    "//\x81\x40mob_jp.txt \x82\xC9\x82\xC2\x82\xA2\x82\xC4";
// mob_jp.txtが作成されました
inline constexpr std::string_view kNameListDone =
    "mob_jp.txt\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";
// 完了いたしました。
inline constexpr std::string_view kConvertDone =
    "\x8A\xAE\x97\xB9\x82\xA2\x82\xBD\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// mobReport.txtが作成されました。
inline constexpr std::string_view kReportDone =
    "mobReport.txt\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81\x42";

// The eight database files of the survey, in their order, with the last
// column each is surveyed in.
struct DatabaseFile {
    std::string_view name;
    int lastColumn;
};
inline constexpr DatabaseFile kDatabaseFiles[] = {
    {"mob_drop_db.txt", 0},    {"mob_emote_db.txt", 0}, {"mob_morph_db.txt", 5},
    {"mob_mvp_db.txt", 0},     {"skill_npc_db.txt", 0}, {"summon_mob.txt", 1},
    {"summon_monster.txt", 5}, {"summon_slave.txt", 5},
};

// A stat database and the check list that the name list builder makes of it.
inline constexpr std::string_view kStatDb = "1001,ALPHA,Name,5\r\n1002,BETA,Beta,6\r\n";
inline constexpr std::string_view kCheckList = "ALPHA=Name\r\nBETA=Beta\r\n";

// Writes the eight files into `prefix` (a folder with its separator, relative
// to the scratch folder, or a name prefix): each a one-field header line, which
// is never surveyed, and a record that names only what kCheckList defines.
void WriteQuietDatabase(const ScratchDir& dir, std::string_view prefix);

// The lines joined as a file holds them: CR LF after every line.
std::string Lines(std::initializer_list<std::string_view> lines);

// "リストのインデックスが範囲を超えています (N)"
std::string ListIndexText(std::int32_t index);
// "ファイル "PATH". SYSTEM は開けません" for a missing file.
std::string MissingFileText(const std::string& path);
// "ファイル "PATH". SYSTEM を作成できません" for a name taken by a folder.
std::string FolderInTheWayText(const std::string& path);

}  // namespace mobconv::test
