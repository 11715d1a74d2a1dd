#include "records/line_list.h"

#include <cerrno>
#include <limits>
#include <stdexcept>

#include "records/errors.h"
#include "records/file_system.h"

namespace mobconv {
namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';
constexpr char kNameSeparator = '=';

constexpr bool IsBlank(unsigned char c) { return c >= 0x01 && c <= 0x20; }

constexpr unsigned char FoldAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

unsigned char ByteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// Length of the character that starts at `i`: 2 for a lead byte with a byte
// after it, else 1.
std::size_t CharLength(std::string_view text, std::size_t i) {
    return (IsLeadByte(ByteAt(text, i)) && i + 1 < text.size()) ? 2 : 1;
}

bool NeedsQuotes(std::string_view field) {
    for (std::size_t i = 0; i < field.size(); i += CharLength(field, i)) {
        const unsigned char c = ByteAt(field, i);
        if (c == kQuote || c == kDelimiter || IsBlank(c)) return true;
    }
    return false;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsBlank(ByteAt(text, pos))) ++pos;
    return pos;
}

// Keeps the index type honest: lists are indexed with 32-bit signed integers.
void CheckRoomForOneMore(std::size_t size) {
    if (size >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("line list too long");
    }
}

}  // namespace

bool NamesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    while (i < a.size()) {
        // Equal bytes so far mean equal character boundaries in both texts,
        // since folded letters are never lead bytes.
        if (CharLength(a, i) == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            i += 2;
        } else {
            if (FoldAscii(ByteAt(a, i)) != FoldAscii(ByteAt(b, i))) return false;
            ++i;
        }
    }
    return true;
}

std::size_t FindNameSeparator(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); i += CharLength(line, i)) {
        if (line[i] == kNameSeparator) return i;
    }
    return std::string_view::npos;
}

void TLineList::LoadLines(const std::string& path) {
    const std::string text = fs::ReadWholeFile(path);
    TLineList loaded;
    try {
        loaded.SplitLines(text);
    } catch (const std::length_error&) {
        throw EFOpenError(FileOpenMessage(path, fs::SystemErrorText(EFBIG)));
    } catch (const std::bad_alloc&) {
        throw EFOpenError(FileOpenMessage(path, fs::SystemErrorText(ENOMEM)));
    }
    lines_ = std::move(loaded.lines_);
}

void TLineList::SaveLines(const std::string& path) const {
    // Written line by line through the replacer's buffer: no joined copy.
    fs::FileReplacer file(path);
    for (const auto& line : lines_) {
        file.Write(line);
        file.Write("\r\n");
    }
    file.Commit();
}

std::int32_t TLineList::LineCount() const { return static_cast<std::int32_t>(lines_.size()); }

std::string TLineList::LineAt(std::int32_t index) const {
    if (index < 0 || index >= LineCount()) throw EStringListError(ListIndexMessage(index));
    return lines_[static_cast<std::size_t>(index)];
}

std::int32_t TLineList::AppendLine(std::string_view text) {
    CheckRoomForOneMore(lines_.size());
    lines_.emplace_back(text);
    return LineCount() - 1;
}

std::int32_t TLineList::FindLine(std::string_view text) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (NamesMatch(lines_[i], text)) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::string TLineList::JoinLines() const {
    std::size_t size = 0;
    for (const auto& line : lines_) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TLineList::SplitLines(std::string_view text) {
    lines_.clear();
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] != '\0') {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n' && text[pos] != '\0') {
            ++pos;
        }
        CheckRoomForOneMore(lines_.size());
        lines_.emplace_back(text.substr(start, pos - start));
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
}

void TLineList::SplitRecord(std::string_view text) {
    lines_.clear();
    std::size_t pos = SkipBlanks(text, 0);
    while (pos < text.size()) {
        std::string field;
        if (text[pos] == kQuote) {
            ++pos;
            while (pos < text.size()) {
                if (text[pos] == kQuote) {
                    if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
                        field += kQuote;
                        pos += 2;
                        continue;
                    }
                    ++pos;  // the closing quote
                    break;
                }
                const std::size_t len = CharLength(text, pos);
                field.append(text.substr(pos, len));
                pos += len;
            }
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] != kDelimiter && !IsBlank(ByteAt(text, pos))) {
                pos += CharLength(text, pos);
            }
            field.assign(text.substr(start, pos - start));
        }
        CheckRoomForOneMore(lines_.size());
        lines_.push_back(std::move(field));
        pos = SkipBlanks(text, pos);
        if (pos < text.size() && text[pos] == kDelimiter) {
            if (pos + 1 == text.size()) {
                CheckRoomForOneMore(lines_.size());
                lines_.emplace_back();
            }
            pos = SkipBlanks(text, pos + 1);
        }
    }
}

std::string TLineList::JoinRecord() const {
    if (lines_.size() == 1 && lines_[0].empty()) return std::string(2, kQuote);
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += kDelimiter;
        const std::string& field = lines_[i];
        if (!NeedsQuotes(field)) {
            text += field;
            continue;
        }
        text += kQuote;
        for (std::size_t pos = 0; pos < field.size();) {
            const std::size_t len = CharLength(field, pos);
            text.append(field, pos, len);
            if (len == 1 && field[pos] == kQuote) text += kQuote;
            pos += len;
        }
        text += kQuote;
    }
    return text;
}

std::int32_t TLineList::FindName(std::string_view name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        const std::size_t sep = FindNameSeparator(line);
        if (sep != std::string_view::npos && NamesMatch(line.substr(0, sep), name)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::string TLineList::LookupValue(std::string_view name) const {
    const std::int32_t index = FindName(name);
    if (index < 0) return {};
    return lines_[static_cast<std::size_t>(index)].substr(name.size() + 1);
}

void TLineList::StoreValue(std::string_view name, std::string_view value) {
    std::int32_t index = FindName(name);
    if (value.empty()) {
        if (index >= 0) lines_.erase(lines_.begin() + index);
        return;
    }
    if (index < 0) index = AppendLine({});
    std::string& line = lines_[static_cast<std::size_t>(index)];
    line.assign(name);
    line += kNameSeparator;
    line += value;
}

}  // namespace mobconv
