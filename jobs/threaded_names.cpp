#include "jobs/threaded_names.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <vector>

#include "jobs/chunk_pipeline.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/leading_fields.h"
#include "records/text/code_page.h"
#include "records/text/line_split.h"

namespace mobconv {
namespace {

// Fields 1 and 2 of the records of a chunk, read on any thread, with their
// names hashed.
struct ChunkFields {
    // A line of the chunk, its fields kept in `bytes`: field 1 from
    // `fields`, field 2 right after it, up to the next line's fields.
    struct Line {
        std::uint64_t fields;
        std::uint64_t nameSize : 62;
        std::uint64_t count : 2;  // fields read: 0 for an empty line, 3 for a record
        list::KeyHash hash;
    };
    // Fields 1 and 2 of a record, as the store reads them.
    struct Fields {
        std::string_view name;
        std::string_view value;
        std::size_t count;
        std::string_view Field(std::int32_t index) const {
            if (static_cast<std::size_t>(index) >= count) {
                throw ListIndexFailure(index);
            }
            return index == 1 ? name : value;
        }
    };

    std::string bytes;
    std::vector<Line> lines;
    std::uint64_t lineBytes = 0;  // the lines' bytes, without their breaks
    // Whether a store of each record touches no line but those of its own
    // name (see PartitionedNames).
    bool ownNamesOnly = true;
    // For PartitionedNames: the lines of each part's records, and the
    // number in the source of the chunk's first line.
    std::vector<std::vector<std::uint32_t>> parts;
    std::uint64_t firstLine = 0;

    // Reads the records of `text`, sharing them out among `partCount` parts
    // (none for 0).
    void Read(LeadingFields& fields, std::string_view text, std::size_t partCount = 0) {
        bytes.clear();
        lines.clear();
        lineBytes = 0;
        ownNamesOnly = true;
        parts.resize(partCount);
        for (std::vector<std::uint32_t>& part : parts) part.clear();
        // Sized once: a large buffer that grows is moved and let go each time,
        // and a thread that lets memory go stops the others for a moment.
        // The fields are no longer than the text; pages never written cost
        // nothing.
        bytes.reserve(text.size());
        std::size_t count = 0;
        text::ForEachLine(text, [&](std::string_view) { ++count; });
        lines.reserve(count);
        text::ForEachLine(text, [&](std::string_view line) {
            lineBytes += line.size();
            Line& kept = lines.emplace_back(Line{bytes.size(), 0, 0, {}});
            if (line.empty()) return;
            fields.Read(line, 3);
            kept.count = std::max<std::size_t>(fields.Count(), 1) & 3;
            if (fields.Count() != 3) return;
            const std::string_view name = fields.Field(1);
            const std::string_view value = fields.Field(2);
            // No name in memory reaches 2^62 bytes.
            kept.nameSize = name.size() & ((std::uint64_t{1} << 62) - 1);
            kept.hash = TLineList::NameHash(name);
            if (ownNamesOnly) ownNamesOnly = StoresOwnName(name, value);
            if (partCount > 0) {
                parts[PartOf(kept.hash, partCount)].push_back(
                    static_cast<std::uint32_t>(lines.size() - 1));
            }
            bytes += name;
            bytes += value;
        });
    }

    Fields FieldsOf(std::size_t index) const {
        const Line& line = lines[index];
        const std::uint64_t end = index + 1 < lines.size() ? lines[index + 1].fields : bytes.size();
        const std::string_view all = bytes;
        const auto at = static_cast<std::size_t>(line.fields);
        const std::size_t nameSize = line.nameSize;
        return {all.substr(at, nameSize),
                all.substr(at + nameSize, static_cast<std::size_t>(end - line.fields) - nameSize),
                line.count};
    }

    static std::size_t PartOf(list::KeyHash hash, std::size_t partCount) {
        // The index places a name by the low bits of its hash: the parts
        // take the high ones, so that each part's index is filled evenly.
        return static_cast<std::size_t>((hash.value >> 32) % partCount);
    }

  private:
    // A store of a value writes "name=value" and finds the lines whose name
    // (the text before their separator) is the name: the line it writes is
    // one of those unless the name holds the separator or ends in a lead
    // byte that takes it. An empty value deletes a line.
    static bool StoresOwnName(std::string_view name, std::string_view value) {
        if (value.empty()) return false;
        if (text::SeparatorFollows(name)) return true;
        std::string line(name);
        line += text::kNameSeparator;
        line += value;
        return text::FindNameSeparator(line) == name.size();
    }
};

// Stores the records of a chunk in line order.
void StoreChunk(const ChunkFields& chunk, NameStore& store, TLineList& result) {
    // How many records ahead of its store a name's index entry starts loading.
    constexpr std::size_t kStoreAhead = 8;
    const std::vector<ChunkFields::Line>& lines = chunk.lines;
    store.CountLines(lines.size(), chunk.lineBytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + kStoreAhead < lines.size() && lines[i + kStoreAhead].count == 3) {
            result.PrefetchNamePlace(lines[i + kStoreAhead].hash);
        }
        if (lines[i].count != 0) store.Store(chunk.FieldsOf(i), lines[i].hash);
    }
}

// The build on several threads: each reads the fields 1 and 2 of a chunk's
// records and hashes their names; the stores then go in line order.
class ThreadedStore {
  public:
    struct Slot {
        LeadingFields fields;
        ChunkFields chunk;
    };

    ThreadedStore(NameStore& store, TLineList& result) : store_(store), result_(result) {}

    void Prepare(Slot& slot, const TextChunk& chunk, std::size_t) {
        slot.chunk.Read(slot.fields, chunk.Text());
    }
    void Take(Slot& slot) { StoreChunk(slot.chunk, store_, result_); }
    void Finish(Slot&) {}
    void Emit(Slot&) {}

  private:
    NameStore& store_;
    TLineList& result_;
};

// The fields of all the source's records, read on several threads and kept
// in line order, shared out among `parts` parts. A short record fails in
// its turn, as the store would.
class SourceFields {
  public:
    struct Slot {
        LeadingFields fields;
        ChunkFields chunk;
    };

    explicit SourceFields(std::size_t parts) : parts_(parts) {}

    void Prepare(Slot& slot, const TextChunk& chunk, std::size_t) {
        slot.chunk.Read(slot.fields, chunk.Text(), parts_);
    }
    void Take(Slot& slot) {
        const std::vector<ChunkFields::Line>& lines = slot.chunk.lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].count != 0) slot.chunk.FieldsOf(i).Field(2);
            records_ += lines[i].count != 0;
        }
        slot.chunk.firstLine = lines_;
        lines_ += slot.chunk.lines.size();
        chunks.push_back(std::move(slot.chunk));
    }
    void Finish(Slot&) {}
    void Emit(Slot&) {}

    std::int64_t Records() const { return records_; }
    std::uint64_t Lines() const { return lines_; }

    std::deque<ChunkFields> chunks;

  private:
    const std::size_t parts_;
    std::uint64_t lines_ = 0;
    std::int64_t records_ = 0;
};

// When every record stores a line of its own name, records of different
// names never meet: a line is found, rewritten or added only by records of
// its name, and a name's lines are in one list when the names are shared
// out among lists by their hash. Each list then works through its records
// in line order on a thread of its own, and the lists' lines, merged by
// the record that added each, are the lines of one list that took every
// record in turn; with no deletion, a list's lines stay in the order they
// were added.
class PartitionedNames {
  public:
    // `parts` as the chunks were shared out among, at most kMostParts.
    PartitionedNames(const std::deque<ChunkFields>& chunks, std::uint64_t lines, int parts)
        : chunks_(chunks),
          parts_(static_cast<std::size_t>(parts)),
          lists_(parts_),
          owners_(static_cast<std::size_t>(lines), kNoOwner) {}

    static constexpr int kMostParts = 255;

    void Store() {
        RunOnThreads(static_cast<int>(parts_), [this](int part) { StorePart(part); });
    }

    std::int64_t Lines() const {
        std::int64_t lines = 0;
        for (const TLineList& list : lists_) lines += list.LineCount();
        return lines;
    }

    void Save(const std::string& targetPath, JobEvents& events) const {
        fs::FileReplacer file(targetPath, events);
        std::vector<std::int32_t> next(parts_, 0);
        for (const std::uint8_t owner : owners_) {
            if (owner == kNoOwner) continue;
            file.Write(lists_[owner].LineView(next[owner]++));
            file.Write("\r\n");
        }
        file.Commit();
    }

  private:
    void StorePart(int part) {
        // How many records ahead of its store a name's index entry starts loading.
        constexpr std::size_t kStoreAhead = 8;
        const auto mine = static_cast<std::size_t>(part);
        std::size_t expected = 0;
        for (const ChunkFields& chunk : chunks_) expected += chunk.parts[mine].size();
        TLineList& list = lists_[mine];
        list.ReserveLines(expected);
        for (const ChunkFields& chunk : chunks_) {
            const std::vector<std::uint32_t>& records = chunk.parts[mine];
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (i + kStoreAhead < records.size()) {
                    list.PrefetchNamePlace(chunk.lines[records[i + kStoreAhead]].hash);
                }
                const ChunkFields::Fields fields = chunk.FieldsOf(records[i]);
                const std::int32_t before = list.LineCount();
                list.StoreValue(fields.name, fields.value, chunk.lines[records[i]].hash);
                // The list's own lines come in the order of the source's.
                if (list.LineCount() != before) {
                    owners_[static_cast<std::size_t>(chunk.firstLine + records[i])] =
                        static_cast<std::uint8_t>(part);
                }
            }
        }
    }

    const std::deque<ChunkFields>& chunks_;
    const std::size_t parts_;
    std::vector<TLineList> lists_;
    // For each line of the source, the part whose list it added a line to.
    static constexpr std::uint8_t kNoOwner = 255;
    std::vector<std::uint8_t> owners_;
};

}  // namespace

void StoreNamesOnThreads(const std::string& sourcePath, const JobContext& context, int count,
                         NameStore& store, TLineList& result) {
    // The source is read in chunks; only the result is held whole.
    ChunkReader source(sourcePath, context.threads.chunkBytes, context.Events());
    ThreadedStore work(store, result);
    RunChunks(source, count, work);
}

void SaveNamesOnThreads(const std::string& sourcePath, const std::string& targetPath,
                        const JobContext& context, int count, NameListCounts* counts) {
    // Only the saved file is wanted: the records are read first, all of
    // them, and then shared out among lists by name where that gives the
    // same lines.
    const int parts = std::min(count, PartitionedNames::kMostParts);
    SourceFields source(static_cast<std::size_t>(parts));
    {
        ChunkReader reader(sourcePath, context.threads.chunkBytes, context.Events());
        RunChunks(reader, count, source);
    }
    bool ownNamesOnly = true;
    for (const ChunkFields& chunk : source.chunks)
        ownNamesOnly = ownNamesOnly && chunk.ownNamesOnly;
    if (ownNamesOnly) {
        PartitionedNames names(source.chunks, source.Lines(), parts);
        names.Store();
        names.Save(targetPath, context.Events());
        if (counts) *counts = {source.Records(), names.Lines()};
        return;
    }
    TLineList result;
    NameStore store(sourcePath, result, context.Events());
    for (const ChunkFields& chunk : source.chunks) StoreChunk(chunk, store, result);
    result.SaveLines(targetPath, context.Events());
    if (counts) *counts = {store.RecordsRead(), result.LineCount()};
}

}  // namespace mobconv
