// One line of the stat database as the converter reads it: a record rule,
// read from the line's class masks when the line is regular, else by the
// record scan.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mobconv {

// What the converter needs of a line: its flat line (the record joined back
// into one line, then every double quote removed) and its first three fields.
// Since the join only adds quotes, the flat line is the fields with their
// quote bytes dropped, joined by commas; one scan of the line gives it.
class StatRecord {
  public:
    // Fields may view the record's own short strings, which a copy or a move
    // would leave behind: a record stays where it was made.
    StatRecord() = default;
    StatRecord(const StatRecord&) = delete;
    StatRecord& operator=(const StatRecord&) = delete;

    void Read(std::string_view line);
    std::string_view Flat() const { return flat_; }
    // The number of fields read: the record's field count, or 3 when the
    // record has more.
    std::size_t Count() const { return count_; }
    // Raises the list-index failure for a field the record does not have.
    std::string_view Field(std::int32_t index) const;

  private:
    std::string flatText_;
    std::array<std::string, 3> copies_;
    std::array<std::string_view, 3> fields_;
    std::size_t count_ = 0;
    std::string_view flat_;
};

}  // namespace mobconv
