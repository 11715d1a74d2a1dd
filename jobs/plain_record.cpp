/*
 * Splits a comma record into views of the line itself, so the line's bytes must outlive the
 * fields. LeadingFields gives the count that FieldAt then checks an index against.
 */
#include "jobs/plain_record.h"

#include <array>

#include "records/errors.h"
#include "records/line_list.h"

namespace mobconv::plain {
namespace {

// Bytes that end the short road: the quote and every blank.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> table{};
    // A zero byte stays ordinary.
    for (int c = 0x01; c <= 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    return table;
}();

bool IsSpecial(char c) { return kSpecial[static_cast<unsigned char>(c)]; }

}  // namespace

bool IsPlain(std::string_view line) {
    for (const char c : line) {
        if (IsSpecial(c)) return false;
    }
    return true;
}

std::size_t LeadingFields(std::string_view line, std::span<std::string_view> fields) {
    const std::size_t size = line.size();
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < size && count < fields.size()) {
        const std::size_t start = pos;
        while (pos < size && line[pos] != ',') {
            const auto c = static_cast<unsigned char>(line[pos]);
            if (IsSpecial(line[pos])) return kNotPlain;
            // A lead byte takes the next byte along unexamined, so a comma there does not end the
            // field.
            pos += (IsLeadByte(c) && pos + 1 < size) ? 2U : 1U;
        }
        fields[count++] = line.substr(start, pos - start);
        if (pos < size) {  // at a comma
            ++pos;
            // With three slots "a,b," gives "a", "b" and an empty field; with two slots the count
            // stops at 2.
            if (pos == size && count < fields.size()) fields[count++] = line.substr(pos, 0);
        }
    }
    return count;
}

std::string_view FieldAt(std::span<const std::string_view> fields, std::size_t count,
                         std::int32_t index) {
    // Rule out kNotPlain before calling: as a count it would let every non-negative index through.
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw EStringListError(ListIndexMessage(index));
    }
    return fields[static_cast<std::size_t>(index)];
}

}  // namespace mobconv::plain
