#include "jobs/survey.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/job_folder.h"
#include "jobs/name_list_builder.h"
#include "records/core_texts.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/leading_fields.h"
#include "records/paths.h"
#include "records/platform/cp932.h"
#include "records/record_scan.h"

namespace mobconv {
namespace {

static_assert(SurveyCounts{}.findings.size() == kSurveyedFiles.size());

void AppendReportBlock(TLineList& reportLines, const std::string& databasePath,
                       const TLineList& findings) {
    // The head line names the file as the path ends, in code page 932.
    std::string head(texts::kHeadPrefix);
    head += Utf8ToCp932(NamePart(databasePath));
    head += texts::kHeadSuffix;
    reportLines.AppendLine(texts::kSlashLine);
    reportLines.AppendLine(head);
    reportLines.AppendLine(texts::kSlashLine);
    reportLines.SplitLines(reportLines.JoinLines() + findings.JoinLines());
    reportLines.AppendLine("");
}

// The survey of one file's lines, read once for all its columns. A file's
// findings still come column by column, in line order within a column, as
// a pass over the lines per column would find them.
//
// Each field's lookup is pipelined: the place of its name in the check
// list's index starts loading kPlaceAhead fields before the lookup, the slot
// of the line found there kLineAhead fields before, the line's bytes
// kTextAhead fields before. A steady stream keeps enough loads
// in flight without the bursts of a batch of lines, which overrun the loads
// the processor can track (a file of six columns would start 96 at once).
class FileSurvey {
  public:
    FileSurvey(const TLineList& checkList, int lastColumn, ReportMode mode)
        : checkList_(checkList),
          wanted_(lastColumn < 0 ? 0 : static_cast<std::size_t>(lastColumn) + 1),
          shortest_(wanted_),
          mode_(mode) {}

    // A line after the header.
    void Add(std::string_view line) {
        LeadingFields& leading = held_[heldCount_ % kLinesHeld];
        // A text has at most one field more than it has bytes.
        leading.Read(line, std::min(wanted_, line.size() + 1));
        const std::size_t count = leading.Count();
        // A record of no fields (an empty line, blanks only) is skipped; one
        // of too few fails, but only after every line was read.
        if (count == 0) return;
        shortest_ = std::min(shortest_, count);
        bool held = false;
        for (std::size_t column = 0; column < count; ++column) {
            const std::string_view field = leading.Field(static_cast<std::int32_t>(column));
            // Never findings, whatever the check list says: no lookup.
            if (field.empty() || field == texts::kDeadTree) continue;
            Push({field, line, column, checkList_.PrefetchName(field)});
            held = true;
        }
        // The fields of a line wait in its reader until they were looked up.
        if (held) ++heldCount_;
    }

    // Looks up the fields still waiting; then, unless a record was too short
    // for the last column, lists the findings, each once.
    void Finish(TLineList& findings) {
        while (done_ < pushed_) LookUpNext();
        // The pass of the column that is the shortest record's field count
        // would have failed first.
        if (shortest_ < wanted_) {
            throw EStringListError(ListIndexMessage(static_cast<std::int32_t>(shortest_)));
        }
        for (const std::vector<std::string>& column : found_) {
            for (const std::string& finding : column) {
                if (findings.FindLine(finding) == -1) findings.AppendLine(finding);
            }
        }
    }

  private:
    struct Pending {
        std::string_view field;
        std::string_view line;
        std::size_t column;
        KeyHash hash;
    };
    // Measured at a million records: from 4 to 10 fields ahead alike, from
    // 16 on slower (more loads in flight at once).
    static constexpr std::size_t kPlaceAhead = 8;
    static constexpr std::size_t kLineAhead = 5;
    static constexpr std::size_t kTextAhead = 2;
    // Fields waiting: at most kPlaceAhead + 1, from as many lines at most.
    static constexpr std::size_t kRing = 16;
    static constexpr std::size_t kLinesHeld = 16;
    static_assert(kRing > kPlaceAhead && kLinesHeld > kPlaceAhead + 1);

    void Push(const Pending& pending) {
        ring_[pushed_ % kRing] = pending;
        ++pushed_;
        if (pushed_ - done_ > kPlaceAhead) LookUpNext();
    }

    void LookUpNext() {
        if (done_ + kLineAhead < pushed_) {
            checkList_.PrefetchNameLine(ring_[(done_ + kLineAhead) % kRing].hash);
        }
        if (done_ + kTextAhead < pushed_) {
            checkList_.PrefetchNameText(ring_[(done_ + kTextAhead) % kRing].hash);
        }
        const Pending& pending = ring_[done_ % kRing];
        ++done_;
        if (checkList_.HasValue(pending.field, pending.hash)) return;
        if (found_.size() <= pending.column) found_.resize(pending.column + 1);
        found_[pending.column].push_back(FindingOf(pending));
    }

    std::string FindingOf(const Pending& pending) {
        if (mode_ == ReportMode::Short) return std::string(pending.field);
        if (IsPlainRecord(pending.line)) return std::string(pending.line);  // joins to itself
        record_.SplitRecord(pending.line);
        return record_.JoinRecord();
    }

    const TLineList& checkList_;
    const std::size_t wanted_;
    std::size_t shortest_;  // the fewest fields of a record, at most wanted_
    const ReportMode mode_;
    std::vector<std::vector<std::string>> found_;  // by column, as far as found
    std::array<LeadingFields, kLinesHeld> held_;
    std::size_t heldCount_ = 0;
    std::array<Pending, kRing> ring_{};
    std::size_t pushed_ = 0;
    std::size_t done_ = 0;
    TLineList record_;
};

}  // namespace

const TLineList& CheckListCache::Load(const std::string& path) {
    const fs::FileStamp stamp = fs::StampOf(path);
    if (!stamp_ || *stamp_ != stamp || path_ != path) {
        list_.LoadLines(path);
        path_ = path;
        stamp_ = stamp;
    }
    return list_;
}

void CheckListCache::Keep(const std::string& path, TLineList list) {
    stamp_ = fs::StampOf(path);
    path_ = path;
    list_ = std::move(list);
}

std::int32_t SurveyFile(const std::string& checkListPath, const std::string& databasePath,
                        int lastColumn, ReportMode mode, TLineList& reportLines) {
    CheckListCache checkLists;
    return SurveyFile(checkListPath, databasePath, lastColumn, mode, reportLines, checkLists);
}

std::int32_t SurveyFile(const std::string& checkListPath, const std::string& databasePath,
                        int lastColumn, ReportMode mode, TLineList& reportLines,
                        CheckListCache& checkLists) {
    TLineList database;
    database.LoadLines(databasePath);
    const TLineList& checkList = checkLists.Load(checkListPath);
    FileSurvey survey(checkList, lastColumn, mode);
    // The first line of every file is its header and is never surveyed.
    for (std::int32_t index = 1; index < database.LineCount(); ++index) {
        survey.Add(database.LineView(index));
    }
    TLineList findings;
    survey.Finish(findings);
    if (findings.LineCount() > 0) AppendReportBlock(reportLines, databasePath, findings);
    return findings.LineCount();
}

namespace {

// The survey step, with the program folder's lock already held.
std::string SurveyHeldFolder(const std::string& databaseFolder, const std::string& appDir,
                             ReportMode mode, CheckListCache& checkLists, SurveyCounts* counts) {
    TLineList reportLines;
    SurveyCounts found;
    const std::string checkListPath = appDir + std::string(texts::kCheckListFile);
    for (std::size_t i = 0; i < kSurveyedFiles.size(); ++i) {
        const SurveyedFile& file = kSurveyedFiles[i];
        found.findings[i] = SurveyFile(checkListPath, databaseFolder + std::string(file.name),
                                       file.lastColumn, mode, reportLines, checkLists);
    }
    reportLines.SaveLines(appDir + std::string(texts::kReportFile));
    fs::RemoveFile(checkListPath);
    if (counts) *counts = found;
    return std::string(texts::kReportDone);
}

}  // namespace

std::string SurveyDatabase(const std::string& databaseFolder, const std::string& appDir,
                           ReportMode mode, SurveyCounts* counts) {
    const JobFolder folder(appDir, {texts::kCheckListFile, texts::kReportFile});
    CheckListCache checkLists;
    return SurveyHeldFolder(databaseFolder, appDir, mode, checkLists, counts);
}

std::string RunSurvey(const std::string& statDbPath, const std::string& databaseFolder,
                      const std::string& appDir, ReportMode mode, SurveyCounts* counts) {
    // One lock for both steps: no other job may replace or delete the check
    // list between them.
    const JobFolder folder(appDir, {texts::kCheckListFile, texts::kReportFile});
    const std::string checkListPath = appDir + std::string(texts::kCheckListFile);
    CheckListCache checkLists;
    checkLists.Keep(checkListPath, BuildAndKeepNameList(statDbPath, checkListPath));
    return SurveyHeldFolder(databaseFolder, appDir, mode, checkLists, counts);
}

}  // namespace mobconv
