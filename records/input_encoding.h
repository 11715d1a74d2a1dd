// Whether an input is UTF-8 or code page 932, and the conversion of a UTF-8
// input to code page 932: text rules, without any I/O. The jobs run on code
// page 932 bytes only; a UTF-8 input becomes those bytes as it is read
// (text_input.h), so that every output is what the code page 932 original
// gives.
//
// The rule: a text is UTF-8 when it starts with the byte-order mark, or when
// all of it is valid UTF-8 and, read as code page 932, it could not be
// ordinary text: some byte of it is neither ASCII, nor a half-width katakana
// (0xA1-0xDF), nor part of an ordinary double-byte character
// (cp932::IsOrdinaryPair). Every other text is code page 932, one that is
// valid as both included; so ordinary code page 932 text is never taken for
// UTF-8, and a byte that is not UTF-8 keeps a text code page 932. The text
// ends at its first NUL, as for the line split: nothing after it counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mobconv {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a UTF-8 lead byte asks of the bytes after it: how long its sequence
// is (0 for a byte that starts none) and the range of its second byte, which
// keeps out overlong forms, surrogates and code points past U+10FFFF. Every
// later byte is 0x80-0xBF.
struct Utf8Lead {
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};
constexpr Utf8Lead Utf8LeadOf(unsigned char lead) {
    if (lead < 0x80) return {1};
    if (lead >= 0xC2 && lead <= 0xDF) return {2};
    if (lead >= 0xE0 && lead <= 0xEF) {
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    }
    return {};
}

// Judges a text (after a byte-order mark, which decides by itself) piece by
// piece, as it is read. Fast on what most inputs are: runs of ASCII go 32
// bytes at a time, and code page 932 text with Japanese in it is certain at
// its first character that a UTF-8 reading cannot take.
class EncodingJudge {
  public:
    // The next bytes of the text, none of them NUL.
    void Add(std::string_view bytes);
    // True once some byte is not UTF-8: the text is code page 932, whatever
    // follows.
    bool CertainlyCp932() const { return invalid_; }
    // The verdict when the text ends after the bytes added so far.
    bool IsUtf8() const;

  private:
    void Step(unsigned char byte);

    bool invalid_ = false;      // some byte broke the UTF-8 reading
    bool ordinary_ = true;      // ordinary code page 932 text so far
    unsigned char lead_ = 0;    // a code page 932 lead byte waiting for its second byte
    std::size_t need_ = 0;      // UTF-8 continuation bytes still wanted
    unsigned char low_ = 0x80;  // the range of the next one
    unsigned char high_ = 0xBF;
};

// Whether every byte is ASCII (below 0x80): 32 bytes at a time.
bool IsAscii(std::string_view bytes);

// Judges a whole text: its byte-order mark, else EncodingJudge.
bool IsUtf8Text(std::string_view text);

// Where a text has come, for failure messages: the line as the line split
// counts them (CR LF, a lone CR and a lone LF each end one), from 1.
struct TextPlace {
    std::uint64_t line = 1;
    bool afterCr = false;  // the last byte was a CR, which an LF completes
    void Pass(unsigned char byte) {
        if (byte == '\r' || (byte == '\n' && !afterCr)) ++line;
        afterCr = byte == '\r';
    }
    void Pass(std::string_view bytes) {
        for (const char c : bytes) Pass(static_cast<unsigned char>(c));
    }
};

// Converts a UTF-8 text (without its mark) to code page 932, piece by piece.
// Failures are EFOpenError for the file at `path`, naming it and the line:
// a character that code page 932 does not have, and bytes that are no
// UTF-8, as after a byte-order mark or in a file changed since it was
// judged.
class Utf8Converter {
  public:
    explicit Utf8Converter(std::string path, TextPlace place = {})
        : path_(std::move(path)), place_(place) {}

    struct Step {
        std::size_t read;     // bytes taken from the input
        std::size_t written;  // bytes put out
    };
    // Converts the `size` bytes at `in` into `out`, which may be `in`
    // itself: no character comes out longer than it went in. A character
    // cut off by the end of the bytes is left unread for the next call
    // unless `last` says that no bytes follow (then it is a failure). At the
    // first NUL the text ends: the NUL is written, every byte is taken as
    // read, and Ended() is true.
    Step Convert(const char* in, std::size_t size, char* out, bool last);
    bool Ended() const { return ended_; }

  private:
    [[noreturn]] void FailBytes(const char* bytes, std::size_t size) const;
    [[noreturn]] void FailCharacter(char32_t codePoint) const;

    std::string path_;
    TextPlace place_;
    bool ended_ = false;
};

}  // namespace mobconv
