#include "jobs/survey.h"

#include <algorithm>
#include <array>

#include "jobs/job_folder.h"
#include "jobs/line_batches.h"
#include "jobs/name_list_builder.h"
#include "records/core_texts.h"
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
    TLineList record;
    TLineList findings;
    database.LoadLines(databasePath);
    const TLineList& checkList = checkLists.Load(checkListPath);

    const std::int32_t count = database.LineCount();
    std::array<std::string, kLineBatch> lines;
    std::array<LeadingFields, kLineBatch> leadings;
    std::array<KeyHash, kLineBatch> hashes{};
    constexpr auto kBatch = static_cast<std::int32_t>(kLineBatch);
    for (int column = 0; column <= lastColumn; ++column) {
        const auto wanted = static_cast<std::size_t>(column) + 1;
        // The first line of every file is its header and is never surveyed.
        // A batch of lines is read first, to start the lookups' memory loads.
        for (std::int32_t first = 1; first < count; first += kBatch) {
            const std::int32_t end = std::min(count, first + kBatch);
            for (std::int32_t index = first; index < end; ++index) {
                const auto slot = static_cast<std::size_t>(index - first);
                lines[slot] = database.LineAt(index);
                leadings[slot].Read(lines[slot], wanted);
                if (leadings[slot].Count() == wanted) {
                    hashes[slot] = checkList.PrefetchName(leadings[slot].Field(column));
                }
            }
            // By now the first places have arrived: start loading the slots,
            // then the lines.
            for (std::size_t slot = 0; slot < static_cast<std::size_t>(end - first); ++slot) {
                if (leadings[slot].Count() == wanted) checkList.PrefetchNameLine(hashes[slot]);
            }
            for (std::size_t slot = 0; slot < static_cast<std::size_t>(end - first); ++slot) {
                if (leadings[slot].Count() == wanted) checkList.PrefetchNameText(hashes[slot]);
            }
            for (std::int32_t index = first; index < end; ++index) {
                const std::string& line = lines[static_cast<std::size_t>(index - first)];
                const LeadingFields& leading = leadings[static_cast<std::size_t>(index - first)];
                if (leading.Count() == 0) continue;
                const std::string_view field = leading.Field(column);
                if (!checkList.LookupValue(field, hashes[static_cast<std::size_t>(index - first)])
                         .empty())
                    continue;
                if (field.empty()) continue;
                if (field == texts::kDeadTree) continue;
                std::string finding;
                if (mode == ReportMode::Short) {
                    finding = field;
                } else if (IsPlainRecord(line)) {
                    finding = line;  // a plain line joins back to itself
                } else {
                    record.SplitRecord(line);
                    finding = record.JoinRecord();
                }
                if (findings.FindLine(finding) == -1) findings.AppendLine(finding);
            }
        }
    }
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
