/*
 * Reads a comma-record file, stores field 2 of its records under field 1 in a list, and saves that
 * list only after the whole source was accepted. SaveNameList picks StoreOneThread or
 * StoreNamesOnThreads by the thread count; both feed one NameStore, which also counts the records.
 * MakeNameList and MakeCheckList hold the folder lock around this work, while the two Build
 * functions take none.
 */
#include "jobs/name_list_builder.h"

#include <optional>

#include "jobs/job_folder.h"
#include "jobs/name_store.h"
#include "jobs/pipelined_lookups.h"
#include "jobs/threaded_names.h"
#include "records/core_texts.h"
#include "records/file_system.h"
#include "records/leading_fields.h"
#include "records/line_list.h"
#include "records/line_reader.h"

namespace mobconv {
namespace {

// A line of the source as the builder keeps it until its turn comes.
struct SourceRecord {
    LeadingFields fields;
    // Slots are reused from batch to batch and an empty line leaves `fields` as an earlier line
    // filled it, so this flag is tested first.
    bool empty = false;
};

void StoreOneThread(const std::string& sourcePath, JobEvents& events, NameStore& store,
                    TLineList& result) {
    LineReader source(sourcePath, events);
    // The list is built as the lines go, so only the names' index entries
    // are loaded ahead.
    auto lines = PipelinedLookups<SourceRecord>(
        source, result, LookAhead::Name,
        [&](SourceRecord& record, std::string_view line) -> std::optional<std::string_view> {
            store.CountLines(1, line.size());
            record.empty = line.empty();
            if (record.empty) return std::nullopt;
            // Only fields 1 and 2 are wanted: the rest of the record is not read.
            record.fields.Read(line, NameStore::kFieldsRead);
            if (record.fields.Count() == NameStore::kFieldsRead) return record.fields.Field(1);
            return std::nullopt;
        });
    while (const auto* line = lines.Next()) {
        if (line->record.empty) continue;
        const LeadingFields& fields = line->record.fields;
        if (fields.Count() < NameStore::kFieldsRead) {
            // A record such as "a,b" has 2 fields, so Store throws before it looks at the empty
            // views or at the hash, which was not set for this line. Failing here and not while
            // reading ahead lets the lines before it be stored first.
            store.Store(fields.Count(), {}, {}, line->hash);
        } else {
            store.Store(fields.Count(), fields.Field(1), fields.Field(2), line->hash);
        }
    }
}

// A name list saved, with what its source held.
struct SavedNameList {
    TLineList list;
    NameListCounts counts;
};

SavedNameList SaveNameList(const std::string& sourcePath, const std::string& targetPath,
                           const JobContext& context) {
    SavedNameList saved;
    TLineList& result = saved.list;
    // An unknown size counts as 0 and so takes the one-thread path, unless the job asked for more
    // threads itself.
    const int count = ThreadsFor(context.threads, fs::SizeHint(sourcePath, context.Events()));
    NameStore store(sourcePath, result, context.Events(), count);
    if (count <= 1) {
        StoreOneThread(sourcePath, context.Events(), store, result);
    } else {
        StoreNamesOnThreads(sourcePath, context, count, store, result);
    }
    result.SaveLines(targetPath, context.Events());
    // The two can differ: records named A, a and B give 3 read but 2 written.
    saved.counts = {store.RecordsRead(), result.LineCount()};
    return saved;
}

}  // namespace

TLineList BuildAndKeepNameList(const std::string& sourcePath, const std::string& targetPath,
                               const JobContext& context) {
    return SaveNameList(sourcePath, targetPath, context).list;
}

void BuildNameList(const std::string& sourcePath, const std::string& targetPath,
                   const JobContext& context) {
    SaveNameList(sourcePath, targetPath, context);
}

std::string MakeNameList(const std::string& sourcePath, const std::string& appDir,
                         const JobContext& context) {
    // Kept in a named variable so that the lock lasts through the save and the telling of the
    // counts.
    const JobFolder folder(appDir, {texts::kNameListFile}, context.Events());
    const NameListCounts counts =
        SaveNameList(sourcePath, appDir + std::string(texts::kNameListFile), context).counts;
    context.Events().NameListCounted(counts);
    return std::string(texts::kNameListDone);
}

void MakeCheckList(const std::string& statDbPath, const std::string& appDir,
                   const JobContext& context) {
    const JobFolder folder(appDir, {texts::kCheckListFile}, context.Events());
    BuildNameList(statDbPath, appDir + std::string(texts::kCheckListFile), context);
}

}  // namespace mobconv
