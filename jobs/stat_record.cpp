#include "jobs/stat_record.h"

#include <algorithm>
#include <cstring>

#include "records/errors.h"
#include "records/record_scan.h"

namespace mobconv {

void StatRecord::Read(std::string_view line) {
    line_.assign(line);
    if (IsPlainRecord(line_)) {
        // A plain line is its own flat line.
        plainFields_.Read(line_, 3);
        count_ = plainFields_.Count();
        for (std::size_t f = 0; f < count_; ++f) {
            fields_[f] = plainFields_.Field(static_cast<std::int32_t>(f));
        }
        flat_ = line_;
        return;
    }
    // Room for every field and a comma after the last one.
    flatText_.resize(line_.size() + 1);
    char* const base = flatText_.data();
    count_ = 0;
    char* const end = ScanRecord(
        line_, base, [this](char* begin, char* fieldEnd) __attribute__((always_inline)) {
            if (count_ < copies_.size()) copies_[count_].assign(begin, fieldEnd);
            ++count_;
            char* kept = fieldEnd;
            if (std::memchr(begin, '"', static_cast<std::size_t>(fieldEnd - begin)) != nullptr) {
                kept = std::remove(begin, fieldEnd, '"');
            }
            *kept = ',';
            return kept + 1;
        });
    // No field gives the empty text; else drop the comma after the last.
    flatText_.resize(end == base ? 0 : static_cast<std::size_t>(end - base) - 1);
    flat_ = flatText_;
    count_ = std::min<std::size_t>(count_, copies_.size());
    for (std::size_t f = 0; f < count_; ++f) fields_[f] = copies_[f];
}

std::string_view StatRecord::Field(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= count_) {
        throw EStringListError(ListIndexMessage(index));
    }
    return fields_[static_cast<std::size_t>(index)];
}

}  // namespace mobconv
