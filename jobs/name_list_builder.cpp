#include "jobs/name_list_builder.h"

#include <array>

#include "jobs/plain_record.h"
#include "records/core_texts.h"
#include "records/line_list.h"

namespace mobconv {

void BuildNameList(const std::string& sourcePath, const std::string& targetPath) {
    TLineList source;
    TLineList record;
    TLineList result;
    source.LoadLines(sourcePath);
    const std::int32_t count = source.LineCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string line = source.LineAt(i);
        if (line.empty()) continue;
        std::array<std::string_view, 3> fields;
        const std::size_t fieldCount = plain::LeadingFields(line, fields);
        if (fieldCount != plain::kNotPlain) {
            const std::string_view value = plain::FieldAt(fields, fieldCount, 2);
            result.StoreValue(plain::FieldAt(fields, fieldCount, 1), value);
            continue;
        }
        record.SplitRecord(line);
        // Field 2 is read first, so a short record always fails on index 2.
        const std::string value = record.LineAt(2);
        const std::string name = record.LineAt(1);
        result.StoreValue(name, value);
    }
    result.SaveLines(targetPath);
}

std::string MakeNameList(const std::string& sourcePath, const std::string& appDir) {
    BuildNameList(sourcePath, appDir + std::string(texts::kNameListFile));
    return std::string(texts::kNameListDone);
}

void MakeCheckList(const std::string& statDbPath, const std::string& appDir) {
    BuildNameList(statDbPath, appDir + std::string(texts::kCheckListFile));
}

}  // namespace mobconv
