#include "jobs/name_list_builder.h"

#include <algorithm>
#include <optional>

#include "jobs/job_folder.h"
#include "jobs/pipelined_lookups.h"
#include "records/core_texts.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/leading_fields.h"
#include "records/line_list.h"
#include "records/line_reader.h"

namespace mobconv {
namespace {

// The result's index is sized from the number of lines that the source will
// about give (its size over the mean length of the lines read so far), so
// that it does not grow by doubling: each doubling copies the whole table
// and, for a moment, holds the old one beside the new. The guess is made
// after 4096 lines and again after every sixteen times as many, and never
// reserves more than sixteen times the lines read: a source whose first
// lines are much shorter than the rest would else reserve a table many
// times too large, whose sparse entries still cost whole pages.
class LineCountGuess {
  public:
    explicit LineCountGuess(const std::string& path) {
        try {
            fileSize_ = fs::StampOf(path).size;
        } catch (const Exception&) {
            fileSize_ = 0;  // only a hint: the list grows as it must
        }
    }

    // Counts one line; gives a new guess at each checkpoint, else 0.
    std::size_t Count(std::string_view line) {
        bytes_ += line.size() + 2;  // CR LF, the usual break
        if (++lines_ != checkpoint_) return 0;
        checkpoint_ *= kStep;
        const std::uint64_t guess =
            fileSize_ / bytes_ * lines_ + fileSize_ % bytes_ * lines_ / bytes_;
        return static_cast<std::size_t>(std::min(guess + guess / 32, lines_ * kStep));
    }

  private:
    static constexpr std::uint64_t kStep = 16;
    std::uint64_t fileSize_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t lines_ = 0;
    std::uint64_t checkpoint_ = 4096;
};

// A line of the source as the builder keeps it until its turn comes.
struct SourceRecord {
    LeadingFields fields;
    bool empty = false;
};

}  // namespace

TLineList BuildAndKeepNameList(const std::string& sourcePath, const std::string& targetPath,
                               NameListCounts* counts) {
    // The source is read line by line; only the result is held whole.
    LineReader source(sourcePath);
    LineCountGuess lineCount(sourcePath);
    TLineList result;
    std::int64_t recordsRead = 0;
    // The list is built as the lines go, so only the names' index entries
    // are loaded ahead.
    auto lines = PipelinedLookups<SourceRecord>(
        source, result, LookAhead::Name,
        [&](SourceRecord& record, std::string_view line) -> std::optional<std::string_view> {
            if (const std::size_t guess = lineCount.Count(line)) result.ReserveLines(guess);
            record.empty = line.empty();
            if (record.empty) return std::nullopt;
            // Only fields 1 and 2 are wanted: the rest of the record is not read.
            record.fields.Read(line, 3);
            if (record.fields.Count() == 3) return record.fields.Field(1);
            return std::nullopt;
        });
    while (const auto* line = lines.Next()) {
        const SourceRecord& record = line->record;
        if (record.empty) continue;
        ++recordsRead;
        // Field 2 is read first, so a short record always fails on index 2.
        const std::string_view value = record.fields.Field(2);
        result.StoreValue(record.fields.Field(1), value, line->hash);
    }
    result.SaveLines(targetPath);
    if (counts) *counts = {recordsRead, result.LineCount()};
    return result;
}

void BuildNameList(const std::string& sourcePath, const std::string& targetPath,
                   NameListCounts* counts) {
    BuildAndKeepNameList(sourcePath, targetPath, counts);
}

std::string MakeNameList(const std::string& sourcePath, const std::string& appDir,
                         NameListCounts* counts) {
    const JobFolder folder(appDir, {texts::kNameListFile});
    BuildNameList(sourcePath, appDir + std::string(texts::kNameListFile), counts);
    return std::string(texts::kNameListDone);
}

void MakeCheckList(const std::string& statDbPath, const std::string& appDir) {
    const JobFolder folder(appDir, {texts::kCheckListFile});
    BuildNameList(statDbPath, appDir + std::string(texts::kCheckListFile));
}

}  // namespace mobconv
