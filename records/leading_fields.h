// The first fields of a record text, read by the record rules without
// building a record list: a job that needs fields 1 and 2 of a record of
// fifty-odd fields scans only as far as it must.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mobconv {

class LeadingFields {
  public:
    // Reads at most `count` fields of the record text.
    void Read(std::string_view text, std::size_t count);
    // The number of fields read: the record's field count, or `count` when
    // the record has more.
    std::size_t Count() const { return count_; }
    // Field `index`, or the list-index failure that reading it from a record
    // list would raise.
    std::string_view Field(std::int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= count_) MissingField(index);
        return fields_[static_cast<std::size_t>(index)];
    }

  private:
    [[noreturn]] static void MissingField(std::int32_t index);

    std::string buffer_;
    std::vector<std::string_view> fields_;
    std::vector<std::size_t> ends_;
    std::size_t count_ = 0;
};

}  // namespace mobconv
