#include "records/leading_fields.h"

#include <cstring>

#include "records/errors.h"
#include "records/text/bytes.h"
#include "records/text/record_scan.h"

namespace mobconv {

void LeadingFields::Read(std::string_view text, std::size_t count) {
    // The buffer only grows, so that no record pays for filling it.
    const std::size_t room = text.size() + 1 + text::kScanSlack;
    if (buffer_.size() < room) buffer_.resize(room);
    fields_.resize(count);
    count_ = 0;
    if (count == 0) return;
    ends_.resize(count);
    const std::size_t plain = text::PlainFieldEnds(text, count, ends_.data());
    if (plain != text::kNotPlainFields) {
        // The fields are the text's own bytes: one copy of them all.
        if (plain > 0) text::bytes::Copy(buffer_.data(), text.data(), ends_[plain - 1]);
        std::size_t start = 0;
        for (std::size_t f = 0; f < plain; ++f) {
            fields_[f] = std::string_view(buffer_.data() + start, ends_[f] - start);
            start = ends_[f] + 1;
        }
        count_ = plain;
        return;
    }
    // Counted in a local: a member would be reloaded after every byte
    // written through a char pointer, which may alias it.
    std::size_t read = 0;
    std::string_view* const fields = fields_.data();
    text::ScanRecord(text, buffer_.data(), [&](char* begin, char* end) -> char* {
        fields[read++] = std::string_view(begin, static_cast<std::size_t>(end - begin));
        return read == count ? nullptr : end;
    });
    count_ = read;
}

void LeadingFields::MissingField(std::int32_t index) { throw ListIndexFailure(index); }

}  // namespace mobconv
