// What the job tests share: a scratch program folder per test, byte-exact
// comparisons that show code page 932 bytes in hex, and the fixed texts the
// jobs write, spelled out here independently of the core's own constants.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "records/errors.h"

namespace mobconv::test {

// 54 slashes frame every head line.
inline const std::string kSlashes(54, '/');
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
class ScratchDir;
void WriteQuietDatabase(const ScratchDir& dir, std::string_view prefix);

// "//　NAME について": the head line of a block in Error.txt or the report.
std::string HeadLine(std::string_view fileName);

// The lines joined as a file holds them: CR LF after every line.
std::string Lines(std::initializer_list<std::string_view> lines);

// "リストのインデックスが範囲を超えています (N)"
std::string ListIndexText(std::int32_t index);
// "ファイル "PATH". SYSTEM は開けません" for a missing file.
std::string MissingFileText(const std::string& path);
// "ファイル "PATH". SYSTEM を作成できません" for a name taken by a folder.
std::string FolderInTheWayText(const std::string& path);

// Bytes in hex, for failure output.
std::string Hex(std::string_view bytes);

// EXPECT_PRED_FORMAT2(SameBytes, actual, expected): byte equality, with both
// sides shown in hex when they differ.
::testing::AssertionResult SameBytes(const char* actualExpr, const char* expectedExpr,
                                     std::string_view actual, std::string_view expected);

// Runs `job` and passes when it throws exactly `E` (not merely a subclass of
// it or a base) with the message `expected`.
template <typename E>
::testing::AssertionResult ThrowsWith(const std::function<void()>& job, std::string_view expected) {
    try {
        job();
    } catch (const E& e) {
        if (typeid(e) != typeid(E)) {
            return ::testing::AssertionFailure() << "threw " << typeid(e).name();
        }
        if (e.Message() == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "message\n    " << Hex(e.Message()) << "\nexpected\n    " << Hex(expected);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "threw " << typeid(e).name() << ": " << e.what();
    }
    return ::testing::AssertionFailure() << "threw nothing";
}

// Names the rows of a TEST_P table after their `name` member.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return std::string(row.param.name);
    }
};

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The folder with its trailing "/", as the jobs take their program folder.
    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + std::string(name); }

    void Write(std::string_view name, std::string_view bytes) const;
    // The file's bytes, or nothing when there is no regular file of that name.
    std::optional<std::string> Read(std::string_view name) const;
    void MakeFolder(std::string_view name) const;
    void Remove(std::string_view name) const;

    // Every entry below the folder, by relative path: a file maps to its bytes,
    // a folder to "<folder>". Leftover temporary files show up here too.
    std::map<std::string, std::string> Snapshot() const;

  private:
    std::string path_;
};

}  // namespace mobconv::test
