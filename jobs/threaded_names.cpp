#include "jobs/threaded_names.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/chunk_pipeline.h"
#include "records/leading_fields.h"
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
        std::uint64_t count : 2;  // fields read: 0 for an empty line, at most 3
        list::KeyHash hash;
    };
    static_assert(NameStore::kFieldsRead <= 3);

    std::string bytes;
    std::vector<Line> lines;
    std::uint64_t lineBytes = 0;  // the lines' bytes, without their breaks

    void Read(LeadingFields& fields, std::string_view text) {
        bytes.clear();
        lines.clear();
        lineBytes = 0;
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
            fields.Read(line, NameStore::kFieldsRead);
            kept.count = std::max<std::size_t>(fields.Count(), 1) & 3;
            if (fields.Count() != NameStore::kFieldsRead) return;
            const std::string_view name = fields.Field(1);
            // No name in memory reaches 2^62 bytes.
            kept.nameSize = name.size() & ((std::uint64_t{1} << 62) - 1);
            kept.hash = TLineList::NameHash(name);
            bytes += name;
            bytes += fields.Field(2);
        });
    }

    // Stores the line `index`, when it is a record.
    void Store(std::size_t index, NameStore& store) const {
        const Line& line = lines[index];
        if (line.count == 0) return;
        const std::uint64_t end = index + 1 < lines.size() ? lines[index + 1].fields : bytes.size();
        const std::string_view all = bytes;
        const auto at = static_cast<std::size_t>(line.fields);
        const std::size_t nameSize = line.nameSize;
        store.Store(
            line.count, all.substr(at, nameSize),
            all.substr(at + nameSize, static_cast<std::size_t>(end - line.fields) - nameSize),
            line.hash);
    }
};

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
    void Take(Slot& slot) {
        // How many records ahead of its store a name's index entry starts loading.
        constexpr std::size_t kStoreAhead = 8;
        const ChunkFields& chunk = slot.chunk;
        const std::vector<ChunkFields::Line>& lines = chunk.lines;
        store_.CountLines(lines.size(), chunk.lineBytes);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i + kStoreAhead < lines.size() &&
                lines[i + kStoreAhead].count == NameStore::kFieldsRead) {
                result_.PrefetchNamePlace(lines[i + kStoreAhead].hash);
            }
            chunk.Store(i, store_);
        }
    }
    void Finish(Slot&) {}
    void Emit(Slot&) {}

  private:
    NameStore& store_;
    TLineList& result_;
};

}  // namespace

void StoreNamesOnThreads(const std::string& sourcePath, const JobContext& context, int count,
                         NameStore& store, TLineList& result) {
    // The source is read in chunks; only the result is held whole.
    ChunkReader source(sourcePath, context.threads.chunkBytes, context.Events());
    ThreadedStore work(store, result);
    RunChunks(source, count, work);
}

}  // namespace mobconv
