#include "records/stat_record.h"

#include <algorithm>

#include "records/errors.h"
#include "records/record_scan.h"

namespace mobconv {
namespace {

// Called by the scan once for every field, and inlined into it: keeps a copy
// of each of the first fields and puts a comma after every field.
struct FieldJoiner {
    std::array<std::string, 3>& copies;
    std::size_t& count;

    [[gnu::always_inline]] char* operator()(char* begin, char* fieldEnd) const {
        if (count < copies.size()) copies[count].assign(begin, fieldEnd);
        ++count;
        *fieldEnd = ',';
        return fieldEnd + 1;
    }
};

}  // namespace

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
    // Room for every field and a comma after the last one; the buffer only
    // grows, so that no line pays for filling it.
    const std::size_t room = line_.size() + 1 + kScanSlack;
    if (flatText_.size() < room) flatText_.resize(room);
    char* const base = flatText_.data();
    count_ = 0;
    char* end = ScanRecord(line_, base, FieldJoiner{copies_, count_});
    // Commas are no quotes: dropping the quotes of the joined fields drops
    // those of every field. A field's quotes come from the line's, so a line
    // without any leaves nothing to drop.
    if (line_.find('"') != std::string::npos) end = std::remove(base, end, '"');
    // No field gives the empty text; else drop the comma after the last.
    flat_ = std::string_view(base, end == base ? 0 : static_cast<std::size_t>(end - base) - 1);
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
