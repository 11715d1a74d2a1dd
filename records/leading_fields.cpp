#include "records/leading_fields.h"

#include "records/errors.h"
#include "records/record_scan.h"

namespace mobconv {

void LeadingFields::Read(std::string_view text, std::size_t count) {
    // The buffer only grows, so that no record pays for filling it.
    const std::size_t room = text.size() + 1 + kScanSlack;
    if (buffer_.size() < room) buffer_.resize(room);
    fields_.resize(count);
    count_ = 0;
    if (count == 0) return;
    ScanRecord(text, buffer_.data(), [&](char* begin, char* end) -> char* {
        fields_[count_++] = std::string_view(begin, static_cast<std::size_t>(end - begin));
        return count_ == count ? nullptr : end;
    });
}

std::string_view LeadingFields::Field(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= count_) {
        throw EStringListError(ListIndexMessage(index));
    }
    return fields_[static_cast<std::size_t>(index)];
}

}  // namespace mobconv
