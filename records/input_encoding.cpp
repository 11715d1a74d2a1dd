#include "records/input_encoding.h"

#include <cstring>

#include "records/cp932_characters.h"
#include "records/errors.h"
#include "records/text/code_page.h"
#include "records/text/line_split.h"
#include "records/text/scan/byte_words.h"

namespace mobconv {
namespace {

constexpr bool IsHalfwidthKatakana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

// Where the run of ASCII bytes from `i` ends: 32 bytes at a time, then one
// at a time.
std::size_t SkipAscii(const char* bytes, std::size_t size, std::size_t i) {
    for (; i + 32 <= size; i += 32) {
        const std::uint64_t any =
            text::scan::Load<8>(bytes + i) | text::scan::Load<8>(bytes + i + 8) |
            text::scan::Load<8>(bytes + i + 16) | text::scan::Load<8>(bytes + i + 24);
        if ((any & text::scan::kHighBits) != 0) break;
    }
    while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

}  // namespace

Opening JudgeOpening(std::string_view opening) {
    if (opening.starts_with(kByteOrderMark)) return {InputEncoding::kUtf8, kByteOrderMark.size()};
    if (opening.starts_with("\xFF\xFE")) return {InputEncoding::kUtf16Le, 2};
    if (opening.starts_with("\xFE\xFF")) return {InputEncoding::kUtf16Be, 2};
    // UTF-16 without a mark: NULs at one parity only (the high bytes of
    // ASCII, of line breaks), and in one pair of eight at least. Code page
    // 932 text has no NUL before its end; what follows a NUL is not text.
    std::size_t even = 0;
    std::size_t odd = 0;
    for (std::size_t i = 0; i < opening.size(); ++i) {
        if (opening[i] == '\0') ++(i % 2 == 0 ? even : odd);
    }
    const std::size_t nuls = even + odd;
    const std::size_t pairs = opening.size() / 2;
    Opening verdict;
    if (nuls < 4 || (even != 0 && odd != 0)) return verdict;
    // Mostly ASCII, or a line break of UTF-16 among kana and kanji.
    const std::string_view lineBreak =
        odd != 0 ? std::string_view("\r\0\n\0", 4) : std::string_view("\0\r\0\n", 4);
    bool utf16Break = false;
    for (std::size_t at = opening.find(lineBreak); at != std::string_view::npos;
         at = opening.find(lineBreak, at + 1)) {
        if (at % 2 == 0) {
            utf16Break = true;
            break;
        }
    }
    verdict.looksUtf16 = nuls * 2 >= pairs || (utf16Break && nuls * 8 >= pairs);
    return verdict;
}

void EncodingJudge::Step(unsigned char byte) {
    if (byte == '\r' || byte == '\n') {
        // A lead byte before the break would take it as its second byte.
        if (lead_ != 0 && ordinary_) ordinary_ = cp932::IsOrdinaryPair(lead_, byte);
        lead_ = 0;
        EndLine();
        return;
    }
    if (byte >= 0x80) lineNonAscii_ = true;
    if (ordinary_) {
        if (lead_ != 0) {
            ordinary_ = cp932::IsOrdinaryPair(lead_, byte);
            lead_ = 0;
        } else if (byte >= 0x80 && !IsHalfwidthKatakana(byte)) {
            if (text::IsLeadByte(byte)) {
                lead_ = byte;
            } else {
                ordinary_ = false;  // 0x80, 0xA0, 0xFD-0xFF
            }
        }
    }
    if (invalid_) return;
    if (need_ > 0) {
        if (byte < low_ || byte > high_) {
            invalid_ = true;
            return;
        }
        low_ = 0x80;
        high_ = 0xBF;
        point_ = point_ << 6 | (byte & 0x3Fu);
        if (--need_ == 0 && japanese_) {
            // Japanese: three bytes, a character of the code page, none of
            // the private use area (the code page's user-defined rows).
            japanese_ = length_ == 3 && !(point_ >= 0xE000 && point_ <= 0xF8FF) &&
                        cp932::FormOf(point_).size != 0;
        }
        return;
    }
    if (byte < 0x80) return;
    const Utf8Lead lead = Utf8LeadOf(byte);
    if (lead.length == 0) {
        invalid_ = true;
        return;
    }
    need_ = lead.length - 1;
    length_ = lead.length;
    point_ = byte & (0x7Fu >> lead.length);
    low_ = lead.secondLow;
    high_ = lead.secondHigh;
}

void EncodingJudge::EndLine() {
    // A character cut off by the line break or the end; a lead byte that
    // ends the text stands alone, no ordinary character.
    if (need_ > 0) invalid_ = true;
    if (lead_ != 0) ordinary_ = false;
    if (lineNonAscii_) {
        Evidence evidence = Evidence::kNone;
        if (invalid_) {
            evidence = Evidence::kCp932;
            strict_ = true;
        } else if (!ordinary_) {
            evidence = Evidence::kUtf8;
            strict_ = true;
        } else {
            // Valid as both: UTF-8 when that reading is Japanese (and the
            // code page's characters are known at all).
            bothLines_ = true;
            if (japanese_ && cp932::CharactersKnown()) evidence = Evidence::kUtf8;
        }
        if (evidence != Evidence::kNone) {
            if (first_ == Evidence::kNone) {
                first_ = evidence;
            } else if (evidence != first_) {
                changed_ = true;
                changeAt_ = lineStart_;
            }
        }
        if (capturing_) {
            capturing_ = false;
            shownAt_ = lineStart_;
        }
    } else if (capturing_) {
        shownLine_.clear();
    }
    lineNonAscii_ = false;
    invalid_ = false;
    ordinary_ = true;
    japanese_ = true;
    lead_ = 0;
    need_ = 0;
    low_ = 0x80;
    high_ = 0xBF;
    lineStart_ = at_ + 1;
}

void EncodingJudge::Add(std::string_view bytes) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size && !changed_) {
        if (need_ == 0 && lead_ == 0 && !lineNonAscii_) {
            // A run of ASCII in lines of ASCII: only where the last line of
            // the run starts matters.
            const std::size_t end = SkipAscii(data, size, i);
            if (end > i) {
                std::size_t last = end;
                while (last > i && data[last - 1] != '\r' && data[last - 1] != '\n') --last;
                if (last > i) {
                    lineStart_ = at_ + (last - i);
                    if (capturing_) shownLine_.clear();
                }
                if (capturing_) shownLine_.append(data + last, end - last);
                at_ += end - i;
                i = end;
                if (i == size) break;
            }
        }
        if (invalid_ && !capturing_) {
            // No UTF-8 line, whatever follows in it: only where it ends
            // matters. Most lines of code page 932 text come here at their
            // first character that is not ASCII.
            const std::size_t from = i;
            i = text::FindLineBreak(bytes, i);  // no NUL in the text
            at_ += i - from;
            if (i == size) break;
        }
        const auto byte = static_cast<unsigned char>(data[i]);
        if (capturing_ && byte != '\r' && byte != '\n' && shownLine_.size() < kShownLineBytes) {
            shownLine_ += static_cast<char>(byte);
        }
        Step(byte);
        ++at_;
        ++i;
    }
}

void EncodingJudge::Finish() {
    if (changed_) return;
    const std::uint64_t end = at_;
    // The line ends with the text; lineStart_ is left past it.
    if (at_ > 0) --at_;
    EndLine();
    at_ = end;
    lineStart_ = end;
}

bool EncodingJudge::IsUtf8() const { return !changed_ && first_ == Evidence::kUtf8; }

bool EncodingJudge::ValidAsBoth() const {
    return !strict_ && bothLines_ && cp932::CharactersKnown();
}

bool IsAscii(std::string_view bytes) {
    return SkipAscii(bytes.data(), bytes.size(), 0) == bytes.size();
}

bool IsUtf8Text(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) return true;
    EncodingJudge judge;
    judge.Add(text);
    judge.Finish();
    return judge.IsUtf8();
}

InputConverter::Step InputConverter::Convert(const char* in, std::size_t size, char* out,
                                             bool last) {
    if (encoding_ == InputEncoding::kUtf8) return ConvertUtf8(in, size, out, last);
    return ConvertUtf16(in, size, out, last);
}

InputConverter::Step InputConverter::ConvertUtf16(const char* in, std::size_t size, char* out,
                                                  bool last) {
    const bool little = encoding_ == InputEncoding::kUtf16Le;
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(in[i]);
        const auto second = static_cast<unsigned char>(in[i + 1]);
        return static_cast<char32_t>(little ? first | second << 8 : first << 8 | second);
    };
    std::size_t i = 0;
    std::size_t o = 0;
    while (i + 2 <= size) {
        char32_t point = unitAt(i);
        std::size_t length = 2;
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (i + 4 > size) {
                if (!last) break;  // the low half in the next bytes
                FailBytes(out, o, in + i, size - i);
            }
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) FailBytes(out, o, in + i, 2);
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            length = 4;
        } else if (point >= 0xDC00 && point <= 0xDFFF) {
            FailBytes(out, o, in + i, 2);
        }
        if (point < 0x80) {
            out[o++] = static_cast<char>(point);
            i += 2;
            if (point == 0) {
                ended_ = true;
                Pass(out, o);
                return {size, o};
            }
            continue;
        }
        const cp932::Form form = cp932::FormOf(point);
        if (form.size == 0) FailCharacter(out, o, point);
        out[o++] = static_cast<char>(form.bytes[0]);
        if (form.size == 2) out[o++] = static_cast<char>(form.bytes[1]);
        i += length;
    }
    if (last && i < size) FailBytes(out, o, in + i, size - i);  // half a code unit at the end
    Pass(out, o);
    return {i, o};
}

InputConverter::Step InputConverter::ConvertUtf8(const char* in, std::size_t size, char* out,
                                                 bool last) {
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < size) {
        const auto byte = static_cast<unsigned char>(in[i]);
        if (byte < 0x80) {
            // A run of ASCII at once, up to a NUL, which ends the text.
            std::size_t end = SkipAscii(in, size, i);
            const void* nul = std::memchr(in + i, '\0', end - i);
            if (nul != nullptr)
                end = static_cast<std::size_t>(static_cast<const char*>(nul) - in) + 1;
            std::memmove(out + o, in + i, end - i);
            o += end - i;
            i = end;
            if (nul != nullptr) {
                ended_ = true;
                Pass(out, o);
                return {size, o};
            }
            continue;
        }
        const Utf8Lead lead = Utf8LeadOf(byte);
        std::size_t length = 1;
        char32_t point = 0;
        if (lead.length > 0) {
            point = byte & (0x7Fu >> lead.length);
            for (; length < lead.length && i + length < size; ++length) {
                const auto next = static_cast<unsigned char>(in[i + length]);
                const bool fits = length == 1 ? next >= lead.secondLow && next <= lead.secondHigh
                                              : next >= 0x80 && next <= 0xBF;
                if (!fits) break;
                point = point << 6 | (next & 0x3Fu);
            }
        }
        if (length < lead.length && i + length == size && !last) break;  // cut off: later
        if (lead.length == 0 || length < lead.length) FailBytes(out, o, in + i, length);
        const cp932::Form form = cp932::FormOf(point);
        if (form.size == 0) FailCharacter(out, o, point);
        out[o++] = static_cast<char>(form.bytes[0]);
        if (form.size == 2) out[o++] = static_cast<char>(form.bytes[1]);
        i += length;
    }
    Pass(out, o);
    return {i, o};
}

void InputConverter::Pass(const char* out, std::size_t size) {
    // The line breaks are ASCII, the same bytes out as in; no character of
    // the code page has one.
    const std::string_view done(out, size);
    for (std::size_t i = 0; i < size;) {
        const std::size_t at = text::FindLineBreak(done, i);
        if (at > i) place_.afterCr = false;
        if (at == size) break;
        place_.Pass(static_cast<unsigned char>(done[at]));
        i = at + 1;
    }
}

void InputConverter::FailBytes(const char* out, std::size_t done, const char* bytes,
                               std::size_t size) {
    Pass(out, done);
    if (encoding_ != InputEncoding::kUtf8) {
        throw InvalidUtf16Failure(path_, Line(), std::string_view(bytes, size),
                                  encoding_ == InputEncoding::kUtf16Be);
    }
    // Without a mark, the lines before were judged UTF-8.
    if (!marked_) throw EncodingChangeFailure(path_, Line(), false);
    throw InvalidUtf8Failure(path_, Line(), std::string_view(bytes, size));
}

void InputConverter::FailCharacter(const char* out, std::size_t done, char32_t codePoint) {
    Pass(out, done);
    throw UnencodableCharacterFailure(path_, Line(), codePoint);
}

}  // namespace mobconv
