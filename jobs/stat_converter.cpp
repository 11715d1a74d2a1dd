#include "jobs/stat_converter.h"

#include <deque>
#include <optional>
#include <vector>

#include "jobs/chunk_pipeline.h"
#include "jobs/deferred_save.h"
#include "jobs/framed_heading.h"
#include "jobs/job_folder.h"
#include "jobs/look_ahead.h"
#include "jobs/pipelined_lookups.h"
#include "jobs/stat_record.h"
#include "records/core_texts.h"
#include "records/line_list.h"
#include "records/line_reader.h"
#include "records/list/byte_search.h"
#include "records/text/line_split.h"

namespace mobconv {
namespace {

// A text between double quotes, as the outputs give a name, piece by piece
// to `write`: straight into the converted file, with no copy between.
template <class Write>
void WriteQuoted(std::string_view text, Write&& write) {
    constexpr std::string_view kQuoteMark = "\"";
    write(kQuoteMark);
    write(text);
    write(kQuoteMark);
}

// ReplaceAll's one rule, for any output: `text(piece)` for the pieces of the
// source between the occurrences of the pattern, `replacement()` for each
// occurrence, in order.
template <class Text, class Replacement>
void ReplaceEach(std::string_view source, std::string_view pattern, Text&& text,
                 Replacement&& replacement) {
    if (pattern.empty()) {
        text(source);
        return;
    }
    std::size_t from = 0;
    for (std::size_t at = list::FindBytes(source, pattern); at != std::string_view::npos;
         at = list::FindBytes(source, pattern, from)) {
        text(source.substr(from, at - from));
        replacement();
        from = at + pattern.size();
    }
    text(source.substr(from));
}

}  // namespace

std::string ReplaceAll(std::string_view source, std::string_view pattern,
                       std::string_view replacement) {
    std::string result;
    ReplaceEach(
        source, pattern, [&](std::string_view piece) { result += piece; },
        [&] { result += replacement; });
    return result;
}

namespace {

// The name of a record, to look up in mob_jp.txt, or none when the record
// has too few fields (and fails when its turn comes).
std::optional<std::string_view> NameToLookUp(StatRecord& stat, std::string_view line) {
    stat.Read(line);
    if (stat.Count() > 1) return stat.Field(1);
    return std::nullopt;
}

// The part of the rule that must go in line order: every record uses up its
// name's entry, whatever the lookup found. A record of too few fields fails
// here, before any later record takes a name.
std::string TakeName(const StatRecord& stat, TLineList& names, list::KeyHash hash) {
    std::string value = names.TakeValue(stat.Field(1), hash);
    stat.Field(2);
    return value;
}

// The rest of it, for each record on its own: the converted line is
// ReplaceAll(flat, english, the quoted name), given in pieces to `write`; a
// record whose name had no value also gets its entry in Error.txt, given to
// `listError`.
template <class Write, class ListError>
void ConvertRecord(const StatRecord& stat, std::string_view value, ConvertCounts& done,
                   Write&& write, ListError&& listError) {
    const std::string_view english = stat.Field(2);
    const std::string_view replacement = value.empty() ? english : value;
    ReplaceEach(stat.Flat(), english, write, [&] { WriteQuoted(replacement, write); });
    write(std::string_view("\r\n"));
    if (!value.empty()) {
        ++done.converted;
        return;
    }
    std::string entry(stat.Field(0));
    entry += ',';
    entry += stat.Field(1);
    entry += ',';
    WriteQuoted(english, [&](std::string_view piece) { entry += piece; });
    listError(std::move(entry));
    ++done.notConverted;
}

void ConvertOneThread(LineReader& input, TLineList& names, DeferredSave& converted,
                      TLineList& errors, ConvertCounts& done) {
    auto lines =
        PipelinedLookups<StatRecord>(input, names, LookAhead::NameLineAndText, NameToLookUp);
    while (const auto* line = lines.Next()) {
        const std::string value = TakeName(line->record, names, line->hash);
        ConvertRecord(
            line->record, value, done, [&](std::string_view piece) { converted.Write(piece); },
            [&](std::string entry) { errors.AppendLine(entry); });
    }
}

// The same on several threads: the records of a chunk are read and their
// names hashed on any thread, their names taken in line order, their lines
// converted on any thread and written in line order.
class ThreadedConversion {
  public:
    struct Slot {
        // A deque, whose growth moves no record: a record's fields view its
        // own short strings, which a move would leave behind.
        std::deque<StatRecord> records;
        std::vector<list::KeyHash> hashes;
        std::vector<std::string> values;
        std::size_t count = 0;
        std::string converted;
        std::vector<std::string> errorEntries;
        ConvertCounts done;
    };

    ThreadedConversion(TLineList& names, DeferredSave& converted, TLineList& errors,
                       ConvertCounts& done)
        : names_(names), converted_(converted), errors_(errors), done_(done) {}

    void Prepare(Slot& slot, const TextChunk& chunk, std::size_t) {
        slot.count = 0;
        text::ForEachLine(chunk.Text(), [&](std::string_view line) {
            if (slot.count == slot.records.size()) {
                slot.records.emplace_back();
                slot.hashes.emplace_back();
                slot.values.emplace_back();
            }
            const std::optional<std::string_view> name =
                NameToLookUp(slot.records[slot.count], line);
            if (name) slot.hashes[slot.count] = TLineList::NameHash(*name);
            ++slot.count;
        });
    }

    void Take(Slot& slot) {
        // A record of one field looks up no name.
        const auto hashAt = [&](std::size_t i) -> const list::KeyHash* {
            return slot.records[i].Count() > 1 ? &slot.hashes[i] : nullptr;
        };
        LoadFirst(names_, slot.count, kEveryLoad, hashAt);
        for (std::size_t i = 0; i < slot.count; ++i) {
            LoadAhead(names_, static_cast<std::ptrdiff_t>(i), slot.count, kEveryLoad, hashAt);
            slot.values[i] = TakeName(slot.records[i], names_, slot.hashes[i]);
        }
    }

    void Finish(Slot& slot) {
        slot.converted.clear();
        slot.errorEntries.clear();
        slot.done = {};
        for (std::size_t i = 0; i < slot.count; ++i) {
            ConvertRecord(
                slot.records[i], slot.values[i], slot.done,
                [&](std::string_view piece) { slot.converted += piece; },
                [&](std::string entry) { slot.errorEntries.push_back(std::move(entry)); });
        }
    }

    void Emit(Slot& slot) {
        converted_.Write(slot.converted);
        for (const std::string& entry : slot.errorEntries) errors_.AppendLine(entry);
        done_.converted += slot.done.converted;
        done_.notConverted += slot.done.notConverted;
    }

  private:
    TLineList& names_;
    DeferredSave& converted_;
    TLineList& errors_;
    ConvertCounts& done_;
};

}  // namespace

std::string ConvertStatDb(const std::string& statDbPath, const std::string& appDir,
                          const JobContext& context) {
    // Held before mob_jp.txt is read, so that its name list and both outputs
    // belong to one run.
    const JobFolder folder(appDir, {texts::kConvertedFile, texts::kErrorFile}, context.Events());
    const int threadCount = ThreadsFor(context.threads, fs::SizeHint(statDbPath, context.Events()));
    // The stat database is opened before mob_jp.txt is read: a missing
    // database is still the first failure. It is read line by line (in
    // chunks, on several context).
    std::optional<LineReader> lines;
    std::optional<ChunkReader> chunks;
    if (threadCount <= 1) {
        lines.emplace(statDbPath, context.Events());
    } else {
        chunks.emplace(statDbPath, context.threads.chunkBytes, context.Events());
    }
    TLineList names;
    TLineList errors;
    names.LoadLines(appDir + std::string(texts::kNameListFile), context.Events());
    AppendHeading(errors, texts::kStatDbName);
    // The converted lines go to their file as they are made, which keeps a
    // large database out of memory; the file replaces the old one only at
    // the end, after every record was converted.
    DeferredSave converted(appDir + std::string(texts::kConvertedFile), context.Events());

    ConvertCounts done;
    if (lines) {
        ConvertOneThread(*lines, names, converted, errors, done);
    } else {
        // The lookups of the threads' turns only read the index: build it
        // before they start, its pages made by as many threads.
        names.IndexNames(threadCount);
        ThreadedConversion work(names, converted, errors, done);
        RunChunks(*chunks, threadCount, work);
    }

    errors.AppendLine("");
    AppendHeading(errors, texts::kNameListFile);
    const std::int32_t left = names.LineCount();
    for (std::int32_t i = 0; i < left; ++i) errors.AppendLine(names.LineAt(i));

    converted.Commit();
    errors.SaveLines(appDir + std::string(texts::kErrorFile), context.Events());
    done.namesUnused = left;
    context.Events().ConvertCounted(done);
    return std::string(texts::kConvertDone);
}

}  // namespace mobconv
