#include "jobs/name_list_builder.h"

#include <algorithm>
#include <optional>

#include "jobs/chunk_pipeline.h"
#include "jobs/job_folder.h"
#include "jobs/pipelined_lookups.h"
#include "records/core_texts.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/leading_fields.h"
#include "records/line_list.h"
#include "records/line_reader.h"
#include "records/text/line_split.h"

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
    // Only a hint: without a size, the list grows as it must.
    explicit LineCountGuess(const std::string& path) : fileSize_(fs::SizeHint(path)) {}

    // Counts one line of that many bytes; gives a new guess at each
    // checkpoint, else 0.
    std::size_t Count(std::size_t lineSize) {
        bytes_ += lineSize + 2;  // CR LF, the usual break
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

// The rule, record by record in line order: an empty line is no record; a
// record stores field 2 as the value of field 1, and field 2 is read first,
// so that a short record always fails on index 2.
class NameStore {
  public:
    NameStore(const std::string& sourcePath, TLineList& result)
        : lineCount_(sourcePath), result_(result) {}

    // A line of that many bytes, before the record it holds (if any).
    void CountLine(std::size_t lineSize) {
        if (const std::size_t guess = lineCount_.Count(lineSize)) result_.ReserveLines(guess);
    }
    template <class Fields>
    void Store(const Fields& fields, KeyHash nameHash) {
        ++recordsRead_;
        const std::string_view value = fields.Field(2);
        result_.StoreValue(fields.Field(1), value, nameHash);
    }
    std::int64_t RecordsRead() const { return recordsRead_; }

  private:
    LineCountGuess lineCount_;
    TLineList& result_;
    std::int64_t recordsRead_ = 0;
};

void StoreOneThread(const std::string& sourcePath, NameStore& store, TLineList& result) {
    LineReader source(sourcePath);
    // The list is built as the lines go, so only the names' index entries
    // are loaded ahead.
    auto lines = PipelinedLookups<SourceRecord>(
        source, result, LookAhead::Name,
        [&](SourceRecord& record, std::string_view line) -> std::optional<std::string_view> {
            store.CountLine(line.size());
            record.empty = line.empty();
            if (record.empty) return std::nullopt;
            // Only fields 1 and 2 are wanted: the rest of the record is not read.
            record.fields.Read(line, 3);
            if (record.fields.Count() == 3) return record.fields.Field(1);
            return std::nullopt;
        });
    while (const auto* line = lines.Next()) {
        if (!line->record.empty) store.Store(line->record.fields, line->hash);
    }
}

// The same on several threads: each reads the fields 1 and 2 of a chunk's
// records and hashes their names; the stores then go in line order.
class ThreadedStore {
  public:
    // A line of a chunk, its fields kept in the slot's bytes.
    struct Line {
        std::size_t size;
        std::size_t fields;  // where fields 1 and 2 start in the bytes
        std::uint32_t nameSize;
        std::uint32_t valueSize;
        std::size_t count;  // fields read: 0 for an empty line, 3 for a record
        KeyHash hash;
    };
    // Fields 1 and 2 of a record, as the store reads them.
    struct Fields {
        std::string_view name;
        std::string_view value;
        std::size_t count;
        std::string_view Field(std::int32_t index) const {
            if (static_cast<std::size_t>(index) >= count) {
                throw EStringListError(ListIndexMessage(index));
            }
            return index == 1 ? name : value;
        }
    };
    struct Slot {
        LeadingFields fields;
        std::string bytes;
        std::vector<Line> lines;
    };

    ThreadedStore(NameStore& store, TLineList& result) : store_(store), result_(result) {}

    void Prepare(Slot& slot, const TextChunk& chunk, std::size_t) {
        slot.bytes.clear();
        slot.lines.clear();
        const std::string_view text = chunk.Text();
        LineCursor cursor;
        std::string_view line;
        while (NextLine(text, true, cursor, line) == LineStep::kLine) {
            Line& kept = slot.lines.emplace_back(Line{line.size(), slot.bytes.size(), 0, 0, 0, {}});
            if (line.empty()) continue;
            slot.fields.Read(line, 3);
            kept.count = std::max<std::size_t>(slot.fields.Count(), 1);
            if (slot.fields.Count() != 3) continue;
            const std::string_view name = slot.fields.Field(1);
            const std::string_view value = slot.fields.Field(2);
            kept.nameSize = static_cast<std::uint32_t>(name.size());
            kept.valueSize = static_cast<std::uint32_t>(value.size());
            kept.hash = TLineList::NameHash(name);
            slot.bytes += name;
            slot.bytes += value;
        }
    }

    void Take(Slot& slot) {
        const std::vector<Line>& lines = slot.lines;
        const std::string_view bytes = slot.bytes;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i + kStoreAhead < lines.size() && lines[i + kStoreAhead].count == 3) {
                result_.PrefetchNamePlace(lines[i + kStoreAhead].hash);
            }
            const Line& line = lines[i];
            store_.CountLine(line.size);
            if (line.count == 0) continue;
            const Fields fields{bytes.substr(line.fields, line.nameSize),
                                bytes.substr(line.fields + line.nameSize, line.valueSize),
                                line.count};
            store_.Store(fields, line.hash);
        }
    }
    void Finish(Slot&) {}
    void Emit(Slot&) {}

  private:
    // How many records ahead of its store a name's index entry starts loading.
    static constexpr std::size_t kStoreAhead = 8;

    NameStore& store_;
    TLineList& result_;
};

}  // namespace

TLineList BuildAndKeepNameList(const std::string& sourcePath, const std::string& targetPath,
                               NameListCounts* counts, const JobThreads& threads) {
    TLineList result;
    NameStore store(sourcePath, result);
    const int count = ThreadsFor(threads, fs::SizeHint(sourcePath));
    if (count <= 1) {
        StoreOneThread(sourcePath, store, result);
    } else {
        // The source is read in chunks; only the result is held whole.
        ChunkReader source(sourcePath, threads.chunkBytes);
        ThreadedStore work(store, result);
        RunChunks(source, count, work);
    }
    result.SaveLines(targetPath);
    if (counts) *counts = {store.RecordsRead(), result.LineCount()};
    return result;
}

void BuildNameList(const std::string& sourcePath, const std::string& targetPath,
                   NameListCounts* counts, const JobThreads& threads) {
    BuildAndKeepNameList(sourcePath, targetPath, counts, threads);
}

std::string MakeNameList(const std::string& sourcePath, const std::string& appDir,
                         NameListCounts* counts, const JobThreads& threads) {
    const JobFolder folder(appDir, {texts::kNameListFile});
    BuildNameList(sourcePath, appDir + std::string(texts::kNameListFile), counts, threads);
    return std::string(texts::kNameListDone);
}

void MakeCheckList(const std::string& statDbPath, const std::string& appDir,
                   const JobThreads& threads) {
    const JobFolder folder(appDir, {texts::kCheckListFile});
    BuildNameList(statDbPath, appDir + std::string(texts::kCheckListFile), nullptr, threads);
}

}  // namespace mobconv
