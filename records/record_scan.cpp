#include "records/record_scan.h"

namespace mobconv {

bool NeedsQuotes(std::string_view field) {
    for (std::size_t i = 0; i < field.size(); i += CharLength(field, i)) {
        if (RecordByteClass(field[i]) & (kBlankByte | kCommaByte | kQuoteByte)) return true;
    }
    return false;
}

void AppendJoinedField(std::string& out, std::string_view field) {
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += kQuote;
    for (std::size_t pos = 0; pos < field.size();) {
        const std::size_t length = CharLength(field, pos);
        out.append(field.substr(pos, length));
        if (length == 1 && field[pos] == kQuote) out += kQuote;
        pos += length;
    }
    out += kQuote;
}

bool IsPlainRecord(std::string_view line) {
    for (const char c : line) {
        if (RecordByteClass(c) & (kBlankByte | kQuoteByte)) return false;
    }
    return true;
}

}  // namespace mobconv
