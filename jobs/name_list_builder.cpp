#include "jobs/name_list_builder.h"

#include "jobs/job_folder.h"
#include "records/core_texts.h"
#include "records/leading_fields.h"
#include "records/line_list.h"
#include "records/line_reader.h"

namespace mobconv {

void BuildNameList(const std::string& sourcePath, const std::string& targetPath,
                   NameListCounts* counts) {
    // The source is read line by line; only the result is held whole.
    LineReader source(sourcePath);
    TLineList result;
    LeadingFields record;
    std::string_view line;
    std::int64_t records = 0;
    while (source.Next(line)) {
        if (line.empty()) continue;
        ++records;
        // Only fields 1 and 2 are wanted: the rest of the record is not read.
        record.Read(line, 3);
        // Field 2 is read first, so a short record always fails on index 2.
        const std::string_view value = record.Field(2);
        result.StoreValue(record.Field(1), value);
    }
    result.SaveLines(targetPath);
    if (counts) *counts = {records, result.LineCount()};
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
