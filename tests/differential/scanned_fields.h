// The fields that the record scanner gives through one way of block masks, for the
// tests and the fuzz target that compare the masks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/text/record_scan.h"
#include "records/text/scan/byte_masks.h"

namespace mobconv::test {

inline std::vector<std::string> ScannedFields(std::string_view text,
                                              text::scan::RecordMaskFunction masks) {
    std::vector<std::string> fields;
    std::string out(text.size() + 1 + text::kScanSlack, '\0');
    text::ScanRecord(
        text, out.data(),
        [&](char* begin, char* end) {
            fields.emplace_back(begin, end);
            return end;
        },
        masks);
    return fields;
}

}  // namespace mobconv::test
