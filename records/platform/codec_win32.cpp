// The code page 932 codec on the system's own tables, with the rows of
// cp932_pins.h laid over them, and undecodable input replaced character by
// character exactly as on glibc.
#include <windows.h>

#include <string>
#include <string_view>

#include "records/platform/cp932.h"
#include "records/platform/cp932_pins.h"
#include "records/platform/wide_text_win32.h"
#include "records/text/code_page.h"
#include "records/text/utf8_unit.h"

namespace mobconv::platform {
namespace {

// Both functions walk the input character by character: ASCII bytes are copied as they are, the
// pin tables are asked next, and only what they leave open goes to the system's conversion calls.
// A failure costs one replacement and the walk goes on, so the caller gets a result but no sign of
// what was lost.
constexpr UINT kCodePage = 932;

// Null means that the table has no say and the system decides; otherwise the pointer is into a
// constant table and stays valid.
const std::string_view* DecodePinOf(unsigned char byte) {
    for (const auto& pin : kDecodePins) {
        if (pin.byte == byte) return &pin.utf8;
    }
    return nullptr;
}

const std::string_view* EncodePinOf(std::string_view utf8) {
    for (const auto& pin : kEncodePins) {
        if (pin.utf8 == utf8) return &pin.cp932;
    }
    return nullptr;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    // Enough for two-byte characters that take three UTF-8 bytes: 100 of them are 200 bytes, 304
    // are reserved and 300 used.
    out.reserve(cp932.size() * 3 / 2 + 4);
    for (std::size_t i = 0; i < cp932.size();) {
        const auto c = static_cast<unsigned char>(cp932[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (const std::string_view* pin = DecodePinOf(c)) {
            out += *pin;
            ++i;
            continue;
        }
        const int length = static_cast<int>(text::CharLength(cp932, i));
        wchar_t wide[2];
        // With MB_ERR_INVALID_CHARS a bad sequence gives 0 and not a default character: 0x81 0x20
        // becomes U+FFFD, and the space is then copied by the ASCII branch.
        if (::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, cp932.data() + i, length, wide,
                                  2) == 1) {
            out += Narrow(std::wstring_view(wide, 1));
            i += static_cast<std::size_t>(length);
        } else {
            // Only the lead byte is lost; the byte after it is read again.
            out += kReplacementCharacter;
            ++i;
        }
    }
    return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::string_view unit = utf8.substr(i, text::Utf8UnitLength(utf8.substr(i)));
        // Moved on before the branches, so that a pinned character can go straight to the next
        // round.
        i += unit.size();
        if (const std::string_view* pin = EncodePinOf(unit)) {
            out += *pin;
            continue;
        }
        // Code page 932 has nothing beyond the BMP, so one UTF-16 unit or "?".
        wchar_t wide[2];
        char bytes[2];
        BOOL defaulted = FALSE;
        const bool decoded = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, unit.data(),
                                                   static_cast<int>(unit.size()), wide, 2) == 1;
        // Without WC_NO_BEST_FIT_CHARS the system could put in a look-alike and leave `defaulted`
        // unset.
        const int encoded = decoded ? ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide,
                                                            1, bytes, 2, nullptr, &defaulted)
                                    : 0;
        if (encoded > 0 && !defaulted) {
            out.append(bytes, static_cast<std::size_t>(encoded));
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace mobconv::platform
