/*
 * Keeps the lines in a plain vector and answers every search by walking it from the top, so the
 * first of several equal lines wins. The helpers step over text one character at a time, one or
 * two bytes, so that the second byte of a pair is not taken for a quote, comma, blank or "=". Both
 * splits replace the whole list, while appends and stores change the list they find. Lookups and
 * stores by name share one search, which returns a position that holds only until the next
 * deletion.
 */
#include "tests/differential/reference_line_list.h"

namespace mobconv::reference {
namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// NUL is not a blank, so in a record it is an ordinary field byte.
bool IsBlank(unsigned char c) { return c >= 0x01 && c <= 0x20; }
unsigned char At(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
// A lead byte at the very end counts as one byte, so a step never passes the end of the text.
std::size_t CharLen(std::string_view s, std::size_t i) {
    return IsLead(At(s, i)) && i + 1 < s.size() ? 2 : 1;
}
unsigned char Upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Ignores case for single a to z only; a pair must be equal byte for byte, so 83 41 and 83 61
// differ although 41 and 61 are "A" and "a". Equal sizes, checked first, keep the reads of b in
// range.
bool Match(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        if (CharLen(a, i) == 2) {
            if (a.substr(i, 2) != b.substr(i, 2)) return false;
            i += 2;
        } else {
            if (Upper(At(a, i)) != Upper(At(b, i))) return false;
            ++i;
        }
    }
    return true;
}

std::size_t Separator(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); i += CharLen(line, i)) {
        if (line[i] == '=') return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<std::string> ReferenceLineList::LineAt(std::int32_t index) const {
    if (index < 0 || index >= LineCount()) return std::nullopt;
    return lines_[static_cast<std::size_t>(index)];
}

std::int32_t ReferenceLineList::AppendLine(std::string_view text) {
    lines_.emplace_back(text);
    return LineCount() - 1;
}

std::int32_t ReferenceLineList::FindLine(std::string_view text) const {
    for (std::int32_t i = 0; i < LineCount(); ++i) {
        if (Match(lines_[static_cast<std::size_t>(i)], text)) return i;
    }
    return -1;
}

std::string ReferenceLineList::JoinLines() const {
    std::string out;
    for (const auto& line : lines_) out += line + "\r\n";
    return out;
}

// NUL ends the text. A final break adds no empty line: "a\r\n" gives just "a".
void ReferenceLineList::SplitLines(std::string_view text) {
    lines_.clear();
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] != '\0') {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n' && text[pos] != '\0') {
            ++pos;
        }
        lines_.emplace_back(text.substr(start, pos - start));
        // CR is tested before LF, so CR LF is one break but LF CR is two: "a\n\rb" gives "a", "",
        // "b".
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
}

// Blanks separate fields as commas do: "a b" gives two fields, and so does "\"a\"b".
void ReferenceLineList::SplitRecord(std::string_view text) {
    lines_.clear();
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(At(text, pos))) ++pos;
    };
    skipBlanks();
    while (pos < text.size()) {
        std::string field;
        if (text[pos] == '"') {
            ++pos;
            // An unclosed quote runs to the end of the record.
            while (pos < text.size()) {
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                const std::size_t len = CharLen(text, pos);
                field += text.substr(pos, len);
                pos += len;
            }
        } else {
            while (pos < text.size() && text[pos] != ',' && !IsBlank(At(text, pos))) {
                const std::size_t len = CharLen(text, pos);
                field += text.substr(pos, len);
                pos += len;
            }
        }
        lines_.push_back(field);
        skipBlanks();
        if (pos < text.size() && text[pos] == ',') {
            // Tested before blanks are skipped: "a," gives "a" and an empty field, "a, " only "a".
            if (pos + 1 == text.size()) lines_.emplace_back();
            ++pos;
            skipBlanks();
        }
    }
}

std::string ReferenceLineList::JoinRecord() const {
    // Without this, one empty field would join to the same empty text as no fields.
    if (lines_.size() == 1 && lines_[0].empty()) return "\"\"";
    std::string out;
    for (std::size_t f = 0; f < lines_.size(); ++f) {
        if (f > 0) out += ',';
        const std::string& field = lines_[f];
        bool quote = false;
        for (std::size_t i = 0; i < field.size(); i += CharLen(field, i)) {
            if (field[i] == '"' || field[i] == ',' || IsBlank(At(field, i))) quote = true;
        }
        if (!quote) {
            out += field;
            continue;
        }
        out += '"';
        for (std::size_t i = 0; i < field.size();) {
            const std::size_t len = CharLen(field, i);
            out += field.substr(i, len);
            if (len == 1 && field[i] == '"') out += '"';
            i += len;
        }
        out += '"';
    }
    return out;
}

// A name holding a single-byte "=" is not found, as the compared part stops before the first one.
std::int32_t ReferenceLineList::FindName(std::string_view name) const {
    for (std::int32_t i = 0; i < LineCount(); ++i) {
        const std::string& line = lines_[static_cast<std::size_t>(i)];
        const std::size_t sep = Separator(line);
        if (sep != std::string_view::npos && Match(std::string_view(line).substr(0, sep), name)) {
            return i;
        }
    }
    return -1;
}

std::string ReferenceLineList::LookupValue(std::string_view name) const {
    const std::int32_t i = FindName(name);
    // A match has equal byte lengths, so the value starts one past the name's size.
    return i < 0 ? std::string() : lines_[static_cast<std::size_t>(i)].substr(name.size() + 1);
}

void ReferenceLineList::StoreValue(std::string_view name, std::string_view value) {
    std::int32_t i = FindName(name);
    if (value.empty()) {
        // Removes the first match only; a later duplicate then becomes the one found.
        if (i >= 0) lines_.erase(lines_.begin() + i);
        return;
    }
    if (i < 0) i = AppendLine("");
    // Rewrites the name too, in the caller's case.
    lines_[static_cast<std::size_t>(i)] = std::string(name) + "=" + std::string(value);
}

}  // namespace mobconv::reference
