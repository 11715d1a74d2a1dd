#include "jobs/stat_record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "records/errors.h"
#include "records/text/bytes.h"
#include "records/text/record_scan.h"

namespace mobconv {
namespace {

// Called by the scan once for every field, and inlined into it: keeps where
// each of the first fields lies and puts a comma after every field.
struct FieldJoiner {
    std::array<std::pair<const char*, const char*>, 3>& kept;
    std::size_t& count;

    [[gnu::always_inline]] char* operator()(char* begin, char* fieldEnd) const {
        if (count < kept.size()) kept[count] = {begin, fieldEnd};
        ++count;
        *fieldEnd = ',';
        return fieldEnd + 1;
    }
};

}  // namespace

void StatRecord::Read(std::string_view line) {
    // Room for every field and a comma after the last one, or for the
    // regular reading's copies; the buffer only grows, so that no line pays
    // for filling it.
    const std::size_t room = line.size() + std::max(1 + text::kScanSlack, text::kFlatSlack);
    if (flatText_.size() < room) flatText_.resize(room);
    char* const base = flatText_.data();
    if (char* const end = text::FlattenRegularRecord(line, base)) {
        // No field of a regular line holds a comma: the first fields are the
        // flat line's first pieces between commas.
        flat_ = std::string_view(base, static_cast<std::size_t>(end - base));
        std::size_t start = 0;
        count_ = 0;
        while (count_ < fields_.size()) {
            const std::size_t comma = text::bytes::FindByte(flat_, text::kDelimiter, start);
            fields_[count_++] = flat_.substr(start, comma - start);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return;
    }
    // Counted in a local: a member would be reloaded after every byte
    // written through a char pointer, which may alias it.
    std::size_t count = 0;
    std::array<std::pair<const char*, const char*>, 3> kept{};
    char* end = text::ScanRecord(line, base, FieldJoiner{kept, count});
    count_ = std::min<std::size_t>(count, copies_.size());
    for (std::size_t f = 0; f < count_; ++f) {
        copies_[f].assign(kept[f].first, kept[f].second);
        fields_[f] = copies_[f];
    }
    // Commas are no quotes: dropping the quotes of the joined fields drops
    // those of every field. A field's quotes come from the line's, so a line
    // without any leaves nothing to drop.
    if (text::bytes::FindByte(line, text::kQuote) != text::bytes::npos)
        end = text::RemoveQuotes(base, end);
    // No field gives the empty text; else drop the comma after the last.
    flat_ = std::string_view(base, end == base ? 0 : static_cast<std::size_t>(end - base) - 1);
}

std::string_view StatRecord::Field(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= count_) {
        throw ListIndexFailure(index);
    }
    return fields_[static_cast<std::size_t>(index)];
}

}  // namespace mobconv
