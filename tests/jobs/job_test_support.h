// What the job tests share besides the common test support: the head lines
// of the two inputs that Error.txt names, and the inputs that several tests
// start from.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "records/errors.h"
#include "tests/support/bytes.h"
#include "tests/support/expected_texts.h"
#include "tests/support/failures.h"
#include "tests/support/job_outputs.h"
#include "tests/support/rows.h"
#include "tests/support/scratch_dir.h"

namespace mobconv::test {

// //　mob_stat_db.txt について (28 bytes)
inline const std::string kStatDbHead = HeadLine("mob_stat_db.txt");
// //　mob_jp.txt について (23 bytes)
inline const std::string kNameListHead = HeadLine("mob_jp.txt");

// A stat database and the check list that the name list builder makes of it.
inline constexpr std::string_view kStatDb = "1001,ALPHA,Name,5\r\n1002,BETA,Beta,6\r\n";
inline constexpr std::string_view kCheckList = "ALPHA=Name\r\nBETA=Beta\r\n";

// Writes the eight files into `prefix` (a folder with its separator, relative
// to the scratch folder, or a name prefix): each a one-field header line, which
// is never surveyed, and a record that names only what kCheckList defines.
void WriteQuietDatabase(const ScratchDir& dir, std::string_view prefix);

// The lines joined as a file holds them: CR LF after every line.
std::string Lines(std::initializer_list<std::string_view> lines);

// "ファイル "PATH". SYSTEM は開けません" for a missing file.
std::string MissingFileText(const std::string& path);
// "ファイル "PATH". SYSTEM を作成できません" for a name taken by a folder.
std::string FolderInTheWayText(const std::string& path);

}  // namespace mobconv::test
