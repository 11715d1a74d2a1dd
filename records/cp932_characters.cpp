// Built once, on first use, from the codec's decoding of every code: so the
// tables say exactly what the codec says, on every system, with its pins.
#include "records/cp932_characters.h"

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "records/platform/cp932.h"
#include "records/platform/cp932_pins.h"
#include "records/text/code_page.h"

namespace mobconv::cp932 {
namespace {

constexpr bool IsTrailByte(unsigned code) {
    return (code >= 0x40 && code <= 0x7E) || (code >= 0x80 && code <= 0xFC);
}

// The code of one byte or of a double-byte character, lead byte high.
constexpr unsigned CodeOf(char lead, char trail) {
    return static_cast<unsigned>(static_cast<unsigned char>(lead)) << 8 |
           static_cast<unsigned char>(trail);
}

constexpr bool IsUserDefinedLead(unsigned lead) { return lead >= 0xF0 && lead <= 0xF9; }

// Copies of the IBM extensions that Windows reads but never writes.
constexpr bool IsNecSelectedLead(unsigned lead) { return lead == 0xED || lead == 0xEE; }

// The code point of one UTF-8 character that is the whole of `text`, or
// none (0) for anything else, the replacement character included.
char32_t SoleCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    char32_t point = 0;
    std::size_t length = 0;
    if (at(0) < 0x80) {
        point = at(0);
        length = 1;
    } else if (at(0) >= 0xC0 && at(0) < 0xE0) {
        point = at(0) & 0x1Fu;
        length = 2;
    } else if (at(0) >= 0xE0 && at(0) < 0xF0) {
        point = at(0) & 0x0Fu;
        length = 3;
    } else {
        return 0;  // beyond the BMP: no character of the code page
    }
    if (text.size() != length) return 0;
    for (std::size_t i = 1; i < length; ++i) point = point << 6 | (at(i) & 0x3Fu);
    return point == 0xFFFD ? 0 : point;
}

class Tables {
  public:
    Tables() {
        // Every code at once, each followed by an LF: a code that does not
        // decode loses only its lead byte, so the LFs still part the codes.
        std::string codes;
        codes.reserve(0x100 * 2 + 60 * 188 * 3);
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            codes += static_cast<char>(byte);
            codes += '\n';
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!text::IsLeadByte(static_cast<unsigned char>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsTrailByte(trail)) continue;
                codes += static_cast<char>(lead);
                codes += static_cast<char>(trail);
                codes += '\n';
            }
        }
        const std::string decoded = platform::Cp932ToUtf8(codes);
        std::size_t from = 0;
        std::size_t codeAt = 0;
        // Codes in the order above; the NEC-selected ones are written only
        // after every other code had its turn.
        struct Found {
            unsigned code;
            char32_t point;
        };
        std::vector<Found> found;
        found.reserve(0x80 + 60 * 188);
        while (from < decoded.size() && codeAt < codes.size()) {
            const std::size_t end = decoded.find('\n', from);
            if (end == std::string::npos) break;
            const bool pair = text::IsLeadByte(static_cast<unsigned char>(codes[codeAt])) &&
                              codes[codeAt + 1] != '\n';
            const unsigned code = pair ? CodeOf(codes[codeAt], codes[codeAt + 1])
                                       : static_cast<unsigned char>(codes[codeAt]);
            codeAt += pair ? 3 : 2;
            const char32_t point =
                SoleCodePoint(std::string_view(decoded).substr(from, end - from));
            from = end + 1;
            if (point == 0 || point < 0x80) continue;
            found.push_back({code, point});
            if (pair && !IsUserDefinedLead(code >> 8)) ordinary_.set(code);
        }
        usable_ = ordinary_.test(0x82A0);  // あ
        for (const bool necSelected : {false, true}) {
            for (const Found& each : found) {
                if (IsNecSelectedLead(each.code >> 8) != necSelected) continue;
                if (forms_[each.point] == 0) forms_[each.point] = Stored(each.code);
            }
        }
        for (const auto& pin : platform::kEncodePins) {
            const char32_t point = SoleCodePoint(pin.utf8);
            if (point == 0) continue;
            if (pin.cp932 == "?") {
                forms_[point] = 0;
            } else if (pin.cp932.size() == 1) {
                forms_[point] = Stored(static_cast<unsigned char>(pin.cp932[0]));
            } else {
                forms_[point] = Stored(CodeOf(pin.cp932[0], pin.cp932[1]));
            }
        }
    }

    // Without a working codec (no conversion modules) the tables are empty:
    // every pair then counts as ordinary, so that only a byte-order mark
    // makes a text UTF-8.
    bool Ordinary(unsigned code) const { return !usable_ || ordinary_.test(code); }
    bool Usable() const { return usable_; }

    Form FormOf(char32_t point) const {
        Form form;
        if (point < 0x80) {
            form.bytes[0] = static_cast<unsigned char>(point);
            form.size = 1;
            return form;
        }
        if (point > 0xFFFF) return form;
        const std::uint16_t stored = forms_[point];
        if (stored == 0) return form;
        if (stored <= 0xFF) {
            form.bytes[0] = static_cast<unsigned char>(stored);
            form.size = 1;
        } else {
            form.bytes[0] = static_cast<unsigned char>(stored >> 8);
            form.bytes[1] = static_cast<unsigned char>(stored & 0xFF);
            form.size = 2;
        }
        return form;
    }

  private:
    // One byte below 0x100, two from 0x8140; 0 for none (U+0000 is ASCII).
    static std::uint16_t Stored(unsigned code) { return static_cast<std::uint16_t>(code); }

    bool usable_ = false;
    std::bitset<0x10000> ordinary_;
    std::array<std::uint16_t, 0x10000> forms_{};
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

bool IsOrdinaryPair(unsigned char lead, unsigned char trail) {
    return TheTables().Ordinary(static_cast<unsigned>(lead) << 8 | trail);
}

Form FormOf(char32_t codePoint) { return TheTables().FormOf(codePoint); }

bool CharactersKnown() { return TheTables().Usable(); }

}  // namespace mobconv::cp932
