#include "records/input_encoding.h"

#include "records/cp932_characters.h"
#include "records/errors.h"
#include "records/text/code_page.h"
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

void EncodingJudge::Step(unsigned char byte) {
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
    if (need_ > 0) {
        if (byte < low_ || byte > high_) {
            invalid_ = true;
            return;
        }
        low_ = 0x80;
        high_ = 0xBF;
        --need_;
        return;
    }
    if (byte < 0x80) return;
    const Utf8Lead lead = Utf8LeadOf(byte);
    if (lead.length == 0) {
        invalid_ = true;
        return;
    }
    need_ = lead.length - 1;
    low_ = lead.secondLow;
    high_ = lead.secondHigh;
}

void EncodingJudge::Add(std::string_view bytes) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size && !invalid_) {
        if (need_ == 0 && lead_ == 0) {
            i = SkipAscii(data, size, i);
            if (i == size) break;
        }
        Step(static_cast<unsigned char>(data[i]));
        ++i;
    }
}

bool EncodingJudge::IsUtf8() const {
    // A lead byte that ends the text stands alone: no ordinary character.
    return !invalid_ && need_ == 0 && !(ordinary_ && lead_ == 0);
}

bool IsAscii(std::string_view bytes) {
    return SkipAscii(bytes.data(), bytes.size(), 0) == bytes.size();
}

bool IsUtf8Text(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) return true;
    EncodingJudge judge;
    judge.Add(text);
    return judge.IsUtf8();
}

Utf8Converter::Step Utf8Converter::Convert(const char* in, std::size_t size, char* out, bool last) {
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < size) {
        const auto byte = static_cast<unsigned char>(in[i]);
        if (byte < 0x80) {
            out[o++] = static_cast<char>(byte);
            ++i;
            if (byte == 0) {
                ended_ = true;
                return {size, o};
            }
            place_.Pass(byte);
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
        if (lead.length == 0 || length < lead.length) FailBytes(in + i, length);
        const cp932::Form form = cp932::FormOf(point);
        if (form.size == 0) FailCharacter(point);
        out[o++] = static_cast<char>(form.bytes[0]);
        if (form.size == 2) out[o++] = static_cast<char>(form.bytes[1]);
        i += length;
        place_.afterCr = false;
    }
    return {i, o};
}

void Utf8Converter::FailBytes(const char* bytes, std::size_t size) const {
    throw EFOpenError(InvalidUtf8Message(path_, place_.line, std::string_view(bytes, size)));
}

void Utf8Converter::FailCharacter(char32_t codePoint) const {
    throw EFOpenError(UnencodableCharacterMessage(path_, place_.line, codePoint));
}

}  // namespace mobconv
