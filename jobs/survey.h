// The database survey: lists, file by file, the names in fixed columns of
// eight database files that the stat database does not define.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "jobs/job_context.h"
#include "jobs/job_counts.h"
#include "records/file_system.h"
#include "records/line_list.h"

namespace mobconv {

// Short: a finding is the undefined field. Full: the whole record, joined.
enum class ReportMode { Short, Full };

struct SurveyedFile {
    std::string_view name;
    int lastColumn;  // columns 0 to lastColumn are surveyed
};

// The files surveyed, in this order.
inline constexpr std::array<SurveyedFile, 8> kSurveyedFiles{{
    {"mob_drop_db.txt", 0},
    {"mob_emote_db.txt", 0},
    {"mob_morph_db.txt", 5},
    {"mob_mvp_db.txt", 0},
    {"skill_npc_db.txt", 0},
    {"summon_mob.txt", 1},
    {"summon_monster.txt", 5},
    {"summon_slave.txt", 5},
}};

// The check list as the last survey of a file read it, kept while the file
// stays the same, so that one run does not parse it once per surveyed file.
// Every load still opens the file, with the failures of LoadLines.
class CheckListCache {
  public:
    const TLineList& Load(const std::string& path, JobEvents& events = NoJobEvents());
    // Keeps `list`, which was just saved as `path`, as if loaded from it.
    void Keep(const std::string& path, TLineList list);

  private:
    std::string path_;
    std::optional<fs::FileStamp> stamp_;
    TLineList list_;
};

// Surveys one database file against the check list and appends its report
// block to `reportLines` when it has findings. Reads the database file first,
// then the check list. Gives the number of findings. On the threads of
// `threads` as its job chose them; a count of 0 chooses from this file alone.
std::int32_t SurveyFile(const std::string& checkListPath, const std::string& databasePath,
                        int lastColumn, ReportMode mode, TLineList& reportLines);
std::int32_t SurveyFile(const std::string& checkListPath, const std::string& databasePath,
                        int lastColumn, ReportMode mode, TLineList& reportLines,
                        CheckListCache& checkLists, const JobContext& context = {});

// The survey's thread choice, made once from all that it reads: `firstPath`
// (the stat database, or the check list for the survey step alone) and the
// eight files of `databaseFolder`. Decided file by file, the smaller files of
// a large database would each take the one-thread path, though the job as a
// whole pays for its threads. A file held by another program is told to
// `events` while it is waited for.
JobThreads SurveyThreads(const JobThreads& threads, const std::string& firstPath,
                         const std::string& databaseFolder,
                         platform::WaitEvents& events = platform::NoWaitEvents());

// The survey step: surveys the eight files of `databaseFolder` (their names
// appended directly to it), saves appDir + "mobReport.txt", deletes the check
// list and returns the closing message (code page 932). Tells its
// SurveyCounts to the context's sink once the check list is deleted.
std::string SurveyDatabase(const std::string& databaseFolder, const std::string& appDir,
                           ReportMode mode, const JobContext& context = {});

// The "レポート作成" job: MakeCheckList, then SurveyDatabase, which finds the
// check list that it reads still the one just saved and takes it as it is.
std::string RunSurvey(const std::string& statDbPath, const std::string& databaseFolder,
                      const std::string& appDir, ReportMode mode, const JobContext& context = {});

}  // namespace mobconv
