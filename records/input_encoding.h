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
#include <functional>
#include <string>
#include <string_view>
#include <utility>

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

// What a file's first bytes say by themselves: a byte-order mark (UTF-8,
// UTF-16 little- or big-endian), or NULs that fall as UTF-16's do without
// a mark, which the jobs refuse rather than guess at. The opening is the
// raw bytes, NULs included, up to kOpeningBytes of them.
enum class InputEncoding { kCp932, kUtf8, kUtf16Le, kUtf16Be };
inline constexpr std::size_t kOpeningBytes = 4096;
struct Opening {
    InputEncoding encoding = InputEncoding::kCp932;  // kCp932: no mark, judged on the text
    std::size_t markSize = 0;
    bool looksUtf16 = false;  // no mark, but NULs in UTF-16's pattern
};
Opening JudgeOpening(std::string_view opening);

// Judges a text without a mark line by line, piece by piece, as it is read.
// Each line with non-ASCII bytes is evidence of one encoding or the other,
// or of neither:
// - valid UTF-8 and no ordinary code page 932 text (some byte is neither
//   ASCII, nor a half-width katakana 0xA1-0xDF, nor part of a pair that
//   cp932::IsOrdinaryPair takes): a UTF-8 line;
// - not valid UTF-8 (a byte that starts no character, an overlong form, a
//   surrogate, a code point past U+10FFFF, a cut-off character): a code
//   page 932 line;
// - valid as both: a UTF-8 line when its UTF-8 reading is Japanese, every
//   non-ASCII character one of three bytes that code page 932 has (kana,
//   kanji, full-width forms, Japanese punctuation), none of the private use
//   area; read as code page 932 such a line is second-level kanji with trail
//   bytes 0x80-0xBF among half-width katakana, which is what UTF-8 read as
//   code page 932 looks like. Else (a Latin reading: ﾃｩ is é) no evidence.
// The first evidence decides; a later line of the other kind is a change of
// encoding, which the readers refuse. A text without evidence is code page
// 932. The text ends at its first NUL, as for the line split: nothing after
// it counts.
class EncodingJudge {
  public:
    // The next bytes of the text, none of them NUL.
    void Add(std::string_view bytes);
    // The text ended: its last line, if it has no line break, counts too.
    void Finish();

    enum class Evidence { kNone, kUtf8, kCp932 };
    // The first evidence so far (kNone while there is none).
    Evidence First() const { return first_; }
    // True once a line was evidence by its bytes, not by its readings.
    bool Strict() const { return strict_; }
    // True once some line went against the first evidence.
    bool Changed() const { return changed_; }
    // Where the line of the change starts, as an offset into the text, and
    // whether the text changed to UTF-8 (else from UTF-8 to code page 932).
    std::uint64_t ChangeOffset() const { return changeAt_; }
    bool ChangedToUtf8() const { return first_ == Evidence::kCp932; }
    // True once some byte is not UTF-8 and before any UTF-8 line: the text
    // is code page 932, unless it changes later.
    bool CertainlyCp932() const { return first_ == Evidence::kCp932; }
    // The verdict when the text ends after the bytes added (Finish called).
    bool IsUtf8() const;
    // Whether every line with non-ASCII bytes is valid as both: the verdict
    // came from what the readings give.
    // Without the code page's characters (no codec) nothing is judged so.
    bool ValidAsBoth() const;
    // The first line with non-ASCII bytes, without its line break: where a
    // text valid as both reads differently. Kept up to kShownLineBytes.
    const std::string& FirstNonAsciiLine() const { return shownLine_; }
    std::uint64_t FirstNonAsciiOffset() const { return shownAt_; }
    static constexpr std::size_t kShownLineBytes = 160;
    // Whether any byte so far was not ASCII.
    bool AnyNonAscii() const { return !capturing_ || lineNonAscii_; }

  private:
    void Step(unsigned char byte);
    void EndLine();

    std::uint64_t at_ = 0;         // offset of the next byte
    std::uint64_t lineStart_ = 0;  // offset where the current line starts
    Evidence first_ = Evidence::kNone;
    bool changed_ = false;
    std::uint64_t changeAt_ = 0;
    bool bothLines_ = false;  // some line was valid as both
    bool strict_ = false;     // some line was evidence by its bytes
    bool capturing_ = true;   // the first non-ASCII line is not complete yet
    std::string shownLine_;   // the current line's bytes while capturing
    std::uint64_t shownAt_ = 0;
    // The current line.
    bool lineNonAscii_ = false;
    bool invalid_ = false;      // some byte broke the UTF-8 reading
    bool ordinary_ = true;      // ordinary code page 932 text so far
    bool japanese_ = true;      // every UTF-8 character so far Japanese
    unsigned char lead_ = 0;    // a code page 932 lead byte waiting for its second byte
    std::size_t need_ = 0;      // UTF-8 continuation bytes still wanted
    std::size_t length_ = 0;    // the length of the UTF-8 character begun
    char32_t point_ = 0;        // its code point so far
    unsigned char low_ = 0x80;  // the range of the next one
    unsigned char high_ = 0xBF;
};

// Whether every byte is ASCII (below 0x80): 32 bytes at a time.
bool IsAscii(std::string_view bytes);

// Judges a whole text: its byte-order mark, else EncodingJudge, with a
// change taken as not UTF-8.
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

// Converts a UTF-8 or UTF-16 text (without its mark) to code page 932,
// piece by piece. Failures are EFOpenError for the file at `path`, naming
// it and the line: a character that code page 932 does not have, and bytes
// that are no UTF-8 or UTF-16. In a UTF-8 text without a mark such bytes
// are a change of encoding (the text was judged UTF-8 on lines before
// them), and the failure says so.
class InputConverter {
  public:
    InputConverter(InputEncoding encoding, std::string path, bool marked, TextPlace place = {})
        : encoding_(encoding), path_(std::move(path)), marked_(marked), place_(place) {}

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
    // For a piece that starts a line somewhere into the text (a chunk
    // decoded on a thread of its own): how many lines come before it, asked
    // only when the piece fails.
    void CountLinesBefore(std::function<std::uint64_t()> lines) { linesBefore_ = std::move(lines); }

  private:
    Step ConvertUtf8(const char* in, std::size_t size, char* out, bool last);
    Step ConvertUtf16(const char* in, std::size_t size, char* out, bool last);
    // Where the text has come after the `size` bytes put out at `out`.
    void Pass(const char* out, std::size_t size);
    // The failures, after the `done` bytes put out.
    [[noreturn]] void FailBytes(const char* out, std::size_t done, const char* bytes,
                                std::size_t size);
    [[noreturn]] void FailCharacter(const char* out, std::size_t done, char32_t codePoint);

    InputEncoding encoding_;
    std::string path_;
    bool marked_;
    std::uint64_t Line() const { return place_.line + (linesBefore_ ? linesBefore_() : 0); }

    TextPlace place_;
    std::function<std::uint64_t()> linesBefore_;
    bool ended_ = false;
};

}  // namespace mobconv
