#include "jobs/threaded_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/chunk_pipeline.h"
#include "jobs/look_ahead.h"
#include "records/leading_fields.h"
#include "records/platform/memory_block.h"
#include "records/text/code_page.h"
#include "records/text/line_split.h"

namespace mobconv {
namespace {

// The records of a chunk, read on any thread: fields 1 and 2 of each built
// into its NAME=VALUE line, in a block of its own that the result takes
// over, so that the stores in line order copy no bytes and read none when
// a name is new; and its name hashed.
struct ChunkFields {
    // A line of the chunk, its built line kept in `block`: from `at` up to
    // the next line's `at`.
    struct Line {
        std::uint64_t at;
        std::uint64_t nameSize : 61;
        std::uint64_t separatorFollows : 1;
        std::uint64_t count : 2;  // fields read: 0 for an empty line, at most 3
        list::KeyHash hash;
    };
    static_assert(NameStore::kFieldsRead <= 3);

    std::string bytes;  // the lines being built, for the block
    platform::MemoryBlock block;
    std::vector<Line> lines;
    std::uint64_t lineBytes = 0;  // the lines' bytes, without their breaks

    void Read(LeadingFields& fields, std::string_view text) {
        bytes.clear();
        lines.clear();
        lineBytes = 0;
        // Sized once: a large buffer that grows is moved and let go each time,
        // and a thread that lets memory go stops the others for a moment.
        // The built lines are no longer than the text (each record has two
        // separators, its line one); pages never written cost nothing.
        bytes.reserve(text.size());
        std::size_t count = 0;
        text::ForEachLine(text, [&](std::string_view) { ++count; });
        lines.reserve(count);
        text::ForEachLine(text, [&](std::string_view line) {
            lineBytes += line.size();
            Line& kept = lines.emplace_back(Line{bytes.size(), 0, 0, 0, {}});
            if (line.empty()) return;
            fields.Read(line, NameStore::kFieldsRead);
            kept.count = std::max<std::size_t>(fields.Count(), 1) & 3;
            if (fields.Count() != NameStore::kFieldsRead) return;
            const std::string_view name = fields.Field(1);
            // No name in memory reaches 2^61 bytes.
            kept.nameSize = name.size() & ((std::uint64_t{1} << 61) - 1);
            kept.separatorFollows = text::SeparatorFollows(name) ? 1 : 0;
            kept.hash = TLineList::NameHash(name);
            bytes += name;
            bytes += text::kNameSeparator;
            bytes += fields.Field(2);
        });
        // Just the size of the lines, for the result to keep.
        block = platform::MemoryBlock(bytes.size());
        if (!bytes.empty()) std::memcpy(block.data(), bytes.data(), bytes.size());
    }

    // Stores the line `index`, when it is a record, from the built lines at
    // `base` (the block, which the result may have taken over by then).
    void Store(std::size_t index, const char* base, NameStore& store) const {
        const Line& line = lines[index];
        if (line.count == 0) return;
        const std::uint64_t end = index + 1 < lines.size() ? lines[index + 1].at : bytes.size();
        const TLineList::BuiltLine built{
            std::string_view(base + line.at, static_cast<std::size_t>(end - line.at)),
            static_cast<std::size_t>(line.nameSize), line.separatorFollows != 0};
        store.Store(line.count, built, line.hash);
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
        ChunkFields& chunk = slot.chunk;
        const std::vector<ChunkFields::Line>& lines = chunk.lines;
        store_.CountLines(lines.size(), chunk.lineBytes);
        const char* const base = chunk.block.data();
        if (chunk.block.size() > 0) result_.AdoptBytes(std::move(chunk.block));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i + kStoreAhead < lines.size() &&
                lines[i + kStoreAhead].count == NameStore::kFieldsRead) {
                result_.PrefetchNamePlace(lines[i + kStoreAhead].hash);
            }
            chunk.Store(i, base, store_);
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
