// Most lines of a server's database hold no double quote and no blank. For
// such a line the record rules come down to this: the fields are the texts
// between its commas (a comma that is the second byte of a double-byte
// character is part of that character), a comma at the very end adds an empty
// field, and joining the fields gives the line back unchanged. The jobs read
// such lines this way, without building a record, and give every other line
// to TLineList.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mobconv::plain {

// What LeadingFields gives when a quote or a blank comes before the last
// field asked for ends: the full record rules must decide.
inline constexpr std::size_t kNotPlain = static_cast<std::size_t>(-1);

// True when the line holds no double quote and no blank (0x01-0x20).
bool IsPlain(std::string_view line);

// Fills `fields` with the line's first fields as views into it and returns
// how many there are, at most fields.size(); 0 for the empty line.
std::size_t LeadingFields(std::string_view line, std::span<std::string_view> fields);

// Field `index` of `count` fields, or the list-index failure that reading it
// from a record would raise.
std::string_view FieldAt(std::span<const std::string_view> fields, std::size_t count,
                         std::int32_t index);

}  // namespace mobconv::plain
