#include "jobs/survey.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "jobs/chunk_pipeline.h"
#include "jobs/framed_heading.h"
#include "jobs/job_folder.h"
#include "jobs/look_ahead.h"
#include "jobs/name_list_builder.h"
#include "records/core_texts.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/folder_paths.h"
#include "records/leading_fields.h"
#include "records/platform/cp932.h"
#include "records/text/bytes.h"
#include "records/text/code_page.h"
#include "records/text/line_split.h"
#include "records/text/record_scan.h"

namespace mobconv {
namespace {

static_assert(SurveyCounts{}.findings.size() == kSurveyedFiles.size());

// The findings of one file, each once: a view into the file's lines (or
// into the records that the survey joined), which stay until the block is
// written; the report then holds the one copy of them.
using Findings = std::vector<std::string_view>;

void AppendReportBlock(TLineList& reportLines, const std::string& databasePath,
                       const Findings& findings) {
    // The head line names the file as the path ends, in code page 932.
    AppendHeading(reportLines, platform::Utf8ToCp932(NamePart(databasePath)));
    for (const std::string_view finding : findings) reportLines.AppendLine(finding);
    reportLines.AppendLine("");
}

// The file's block, when it has findings, and their number. The findings
// view the lines they were found in, which must still be there.
std::int32_t Report(TLineList& reportLines, const std::string& databasePath,
                    const Findings& findings) {
    if (!findings.empty()) AppendReportBlock(reportLines, databasePath, findings);
    return static_cast<std::int32_t>(findings.size());
}

// Findings compare as the names of a list do (FindLine).
struct FindingHash {
    std::size_t operator()(std::string_view text) const {
        return static_cast<std::size_t>(text::FoldedHash(text));
    }
};
struct FindingsMatch {
    bool operator()(std::string_view a, std::string_view b) const { return text::NamesMatch(a, b); }
};

// Columns 0 to lastColumn.
std::size_t ColumnsWanted(int lastColumn) {
    return lastColumn < 0 ? 0 : static_cast<std::size_t>(lastColumn) + 1;
}

// The pass of the column that is the shortest record's field count would
// have failed first.
void RequireLongEnough(std::size_t shortest, std::size_t wanted) {
    if (shortest < wanted) {
        throw ListIndexFailure(static_cast<std::int32_t>(shortest));
    }
}

// The findings column by column, each once.
template <class Columns>
void ListFindings(const Columns& columns, Findings& findings) {
    std::unordered_set<std::string_view, FindingHash, FindingsMatch> listed;
    for (const auto& column : columns) {
        for (const std::string_view finding : column) {
            if (listed.insert(finding).second) findings.push_back(finding);
        }
    }
}

// The survey of one file's lines, read once for all its columns. A file's
// findings still come column by column, in line order within a column, as
// a pass over the lines per column would find them.
//
// Each field's lookup is pipelined (jobs/look_ahead.h): reading a field
// starts the load of its name's place in the check list's index, and the
// field is looked up once kPlaceAhead more were read, while LoadAhead starts
// the loads of the fields after it. A steady stream keeps enough loads in
// flight without the bursts of a batch of lines, which overrun the loads the
// processor can track (a file of six columns would start 96 at once).
class FileSurvey {
  public:
    FileSurvey(const TLineList& checkList, int lastColumn, ReportMode mode)
        : checkList_(checkList),
          wanted_(ColumnsWanted(lastColumn)),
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
            if (field.empty() || text::bytes::Equal(field, texts::kDeadTree)) continue;
            Push({field, line, leading.Field(0).data(), column, checkList_.PrefetchName(field)});
            held = true;
        }
        // The fields of a line wait in its reader until they were looked up.
        if (held) ++heldCount_;
    }

    // Looks up the fields still waiting; then, unless a record was too short
    // for the last column, lists the findings, each once.
    void Finish(Findings& findings) {
        Drain();
        RequireLongEnough(shortest_, wanted_);
        LetGoOfLines();
        ListFindings(found_, findings);
    }

    // The copies of the lines that the fields were read to: no finding views
    // them, so their memory can go before the findings are copied (by the
    // report, or by a chunk's survey). A swap: a string moved over keeps its
    // own memory.
    void LetGoOfLines() {
        std::array<LeadingFields, kLinesHeld> spent;
        held_.swap(spent);
    }

    // For a survey of a file in chunks, one FileSurvey per chunk: the lookups
    // still waiting, done; then the fewest fields of a record, and the
    // findings by column, in line order, as views that last until Reset.
    void Drain() {
        while (done_ < pushed_) LookUpNext();
    }
    std::size_t Shortest() const { return shortest_; }
    const std::vector<std::vector<std::string_view>>& Columns() const { return found_; }
    void Reset() {
        shortest_ = wanted_;
        for (std::vector<std::string_view>& column : found_) column.clear();
        joined_.clear();
        heldCount_ = pushed_ = done_ = 0;
    }

  private:
    struct Pending {
        std::string_view field;
        std::string_view line;
        const char* fields;  // where the line's first field was read to
        std::size_t column;
        list::KeyHash hash;
    };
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
        // Fields count from the first one pushed: those still waiting are in
        // the ring, the one at hand first.
        const auto hashAt = [this](std::size_t field) { return &ring_[field % kRing].hash; };
        if (done_ == 0) LoadFirst(checkList_, pushed_, kLineAndTextLoads, hashAt);
        LoadAhead(checkList_, static_cast<std::ptrdiff_t>(done_), pushed_, kLineAndTextLoads,
                  hashAt);
        const Pending& pending = ring_[done_ % kRing];
        ++done_;
        if (checkList_.HasValue(pending.field, pending.hash)) return;
        if (found_.size() <= pending.column) found_.resize(pending.column + 1);
        found_[pending.column].push_back(FindingOf(pending));
    }

    // A view into the file's text, but for a record that joins to another
    // text than its line.
    std::string_view FindingOf(const Pending& pending) {
        if (mode_ == ReportMode::Short) {
            // The fields were read to a copy of the line that the lines
            // after it reuse; where the line has the same bytes at the same
            // place (no quote moved them), they are the finding.
            const auto at = static_cast<std::size_t>(pending.field.data() - pending.fields);
            if (at <= pending.line.size() &&
                text::bytes::Equal(pending.line.substr(at, pending.field.size()), pending.field)) {
                return pending.line.substr(at, pending.field.size());
            }
            return joined_.emplace_back(pending.field);
        }
        if (text::IsPlainRecord(pending.line)) return pending.line;  // joins to itself
        record_.SplitRecord(pending.line);
        return joined_.emplace_back(record_.JoinRecord());
    }

    const TLineList& checkList_;
    const std::size_t wanted_;
    std::size_t shortest_;  // the fewest fields of a record, at most wanted_
    const ReportMode mode_;
    std::vector<std::vector<std::string_view>> found_;  // by column, as far as found
    std::deque<std::string> joined_;                    // the findings that are no part of the text
    std::array<LeadingFields, kLinesHeld> held_;
    std::size_t heldCount_ = 0;
    std::array<Pending, kRing> ring_{};
    std::size_t pushed_ = 0;
    std::size_t done_ = 0;
    TLineList record_;
};

// The survey of a file on several threads: each surveys the lines of a
// chunk and keeps copies of its findings; the chunks' findings are joined
// column by column in line order.
class ThreadedSurvey {
  public:
    struct Slot {
        std::optional<FileSurvey> survey;
        std::vector<std::vector<std::string>> columns;
        std::size_t shortest = 0;
    };

    ThreadedSurvey(const TLineList& checkList, int lastColumn, ReportMode mode)
        : checkList_(checkList),
          lastColumn_(lastColumn),
          mode_(mode),
          wanted_(ColumnsWanted(lastColumn)),
          shortest_(wanted_) {}

    void Prepare(Slot& slot, const TextChunk& chunk, std::size_t index) {
        if (!slot.survey) slot.survey.emplace(checkList_, lastColumn_, mode_);
        FileSurvey& survey = *slot.survey;
        survey.Reset();
        // The first line of the file is its header.
        bool header = index == 0;
        text::ForEachLine(chunk.Text(), [&](std::string_view line) {
            if (!std::exchange(header, false)) survey.Add(line);
        });
        survey.Drain();
        // Before the copies below: a huge record's line would else be held
        // three times at once (the chunk, the reader's copy, the finding's).
        survey.LetGoOfLines();
        slot.shortest = survey.Shortest();
        const auto& found = survey.Columns();
        slot.columns.resize(std::max(slot.columns.size(), found.size()));
        for (std::size_t column = 0; column < slot.columns.size(); ++column) {
            slot.columns[column].clear();
            if (column >= found.size()) continue;
            for (const std::string_view finding : found[column]) {
                slot.columns[column].emplace_back(finding);
            }
        }
    }
    void Take(Slot& slot) {
        shortest_ = std::min(shortest_, slot.shortest);
        if (columns_.size() < slot.columns.size()) columns_.resize(slot.columns.size());
        for (std::size_t column = 0; column < slot.columns.size(); ++column) {
            for (std::string& finding : slot.columns[column]) {
                columns_[column].push_back(std::move(finding));
            }
        }
    }
    void Finish(Slot&) {}
    void Emit(Slot&) {}

    // After the last chunk: as FileSurvey::Finish.
    void ListAll(Findings& findings) const {
        RequireLongEnough(shortest_, wanted_);
        ListFindings(columns_, findings);
    }

  private:
    const TLineList& checkList_;
    const int lastColumn_;
    const ReportMode mode_;
    const std::size_t wanted_;
    std::size_t shortest_;
    // The findings by column, in line order; a deque keeps their places.
    std::vector<std::deque<std::string>> columns_;
};

}  // namespace

const TLineList& CheckListCache::Load(const std::string& path, JobEvents& events) {
    const fs::FileStamp stamp = fs::StampOf(path, events);
    if (!stamp_ || *stamp_ != stamp || path_ != path) {
        list_.LoadLines(path, events);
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
                        CheckListCache& checkLists, const JobContext& context) {
    Findings findings;
    const std::uint64_t bytes = fs::SizeHint(databasePath, context.Events());
    const int count =
        ThreadsForChunks(ThreadsFor(context.threads, bytes), bytes, context.threads.chunkBytes);
    if (count <= 1) {
        TLineList database;
        database.LoadLines(databasePath, context.Events());
        const TLineList& checkList = checkLists.Load(checkListPath, context.Events());
        FileSurvey survey(checkList, lastColumn, mode);
        // The first line of every file is its header and is never surveyed.
        for (std::int32_t index = 1; index < database.LineCount(); ++index) {
            survey.Add(database.LineView(index));
        }
        survey.Finish(findings);
        return Report(reportLines, databasePath, findings);
    }
    // The database file is opened first, as above, but read after the check
    // list is loaded.
    ChunkReader database(databasePath, context.threads.chunkBytes, context.Events());
    const TLineList& checkList = checkLists.Load(checkListPath, context.Events());
    checkList.IndexNames();
    ThreadedSurvey survey(checkList, lastColumn, mode);
    RunChunks(database, count, survey);
    survey.ListAll(findings);
    return Report(reportLines, databasePath, findings);
}

JobThreads SurveyThreads(const JobThreads& threads, const std::string& firstPath,
                         const std::string& databaseFolder, platform::WaitEvents& events) {
    std::uint64_t bytes = fs::SizeHint(firstPath, events);
    for (const SurveyedFile& file : kSurveyedFiles) {
        bytes += fs::SizeHint(databaseFolder + std::string(file.name), events);
    }
    return ThreadsForJob(threads, bytes);
}

namespace {

// The job's context with the threads chosen from all of the survey's input.
JobContext SurveyContext(const JobContext& context, const std::string& firstPath,
                         const std::string& databaseFolder) {
    JobContext chosen = context;
    chosen.threads = SurveyThreads(context.threads, firstPath, databaseFolder, context.Events());
    return chosen;
}

}  // namespace

namespace {

// The survey step, with the program folder's lock already held.
std::string SurveyHeldFolder(const std::string& databaseFolder, const std::string& appDir,
                             ReportMode mode, CheckListCache& checkLists,
                             const JobContext& context) {
    TLineList reportLines;
    SurveyCounts found;
    const std::string checkListPath = appDir + std::string(texts::kCheckListFile);
    for (std::size_t i = 0; i < kSurveyedFiles.size(); ++i) {
        const SurveyedFile& file = kSurveyedFiles[i];
        found.findings[i] = SurveyFile(checkListPath, databaseFolder + std::string(file.name),
                                       file.lastColumn, mode, reportLines, checkLists, context);
    }
    reportLines.SaveLines(appDir + std::string(texts::kReportFile), context.Events());
    fs::RemoveFile(checkListPath);
    context.Events().SurveyCounted(found);
    return std::string(texts::kReportDone);
}

}  // namespace

std::string SurveyDatabase(const std::string& databaseFolder, const std::string& appDir,
                           ReportMode mode, const JobContext& context) {
    const JobFolder folder(appDir, {texts::kCheckListFile, texts::kReportFile}, context.Events());
    CheckListCache checkLists;
    const std::string checkListPath = appDir + std::string(texts::kCheckListFile);
    return SurveyHeldFolder(databaseFolder, appDir, mode, checkLists,
                            SurveyContext(context, checkListPath, databaseFolder));
}

std::string RunSurvey(const std::string& statDbPath, const std::string& databaseFolder,
                      const std::string& appDir, ReportMode mode, const JobContext& context) {
    // One lock for both steps: no other job may replace or delete the check
    // list between them.
    const JobFolder folder(appDir, {texts::kCheckListFile, texts::kReportFile}, context.Events());
    const std::string checkListPath = appDir + std::string(texts::kCheckListFile);
    const JobContext jobContext = SurveyContext(context, statDbPath, databaseFolder);
    CheckListCache checkLists;
    checkLists.Keep(checkListPath, BuildAndKeepNameList(statDbPath, checkListPath, jobContext));
    return SurveyHeldFolder(databaseFolder, appDir, mode, checkLists, jobContext);
}

}  // namespace mobconv
