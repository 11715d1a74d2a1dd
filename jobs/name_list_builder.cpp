#include "jobs/name_list_builder.h"

#include <array>

#include "jobs/job_folder.h"
#include "jobs/line_batches.h"
#include "records/core_texts.h"
#include "records/leading_fields.h"
#include "records/line_list.h"
#include "records/line_reader.h"

namespace mobconv {

TLineList BuildAndKeepNameList(const std::string& sourcePath, const std::string& targetPath,
                               NameListCounts* counts) {
    // The source is read line by line; only the result is held whole.
    LineReader source(sourcePath);
    TLineList result;
    std::array<LeadingFields, kLineBatch> records;
    std::array<bool, kLineBatch> empty{};
    std::int64_t recordsRead = 0;
    ForEachLineInBatches(
        source,
        [&](std::size_t slot, std::string_view line) {
            empty[slot] = line.empty();
            if (empty[slot]) return;
            // Only fields 1 and 2 are wanted: the rest of the record is not read.
            records[slot].Read(line, 3);
            if (records[slot].Count() == 3) result.PrefetchName(records[slot].Field(1));
        },
        [&](std::size_t slot) {
            if (empty[slot]) return;
            ++recordsRead;
            // Field 2 is read first, so a short record always fails on index 2.
            const std::string_view value = records[slot].Field(2);
            result.StoreValue(records[slot].Field(1), value);
        });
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
