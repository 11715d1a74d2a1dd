// Files read as code page 932 text: the whole-file reader and the piecewise
// one give the same bytes for every kind of input, UTF-8 converted, and fail
// alike.
#include "records/text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/errors.h"
#include "records/line_reader.h"
#include "records/text/line_split.h"
#include "tests/support/bytes.h"
#include "tests/support/failures.h"
#include "tests/support/file_call_faults.h"
#include "tests/support/files.h"
#include "tests/support/platform.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/told_events.h"

namespace mobconv {
namespace {

using namespace std::string_literals;

// 名前,ソード: code page 932, and in UTF-8 with a line that makes it UTF-8
// by the rule (名 alone: its last byte would take the line break).
constexpr std::string_view kCp932 =
    "1,A,\x96\xBC\x91\x4F,\x83\x5C\x81\x5B\x83\x68\r\n2,B,\x96\xBC\r\n";
constexpr std::string_view kUtf8 =
    "1,A,\xE5\x90\x8D\xE5\x89\x8D,\xE3\x82\xBD\xE3\x83\xBC\xE3\x83\x89\r\n2,B,\xE5\x90\x8D\r\n";

std::string Long(std::string_view line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

struct ReadCase {
    const char* name;
    std::string file;
    std::string text;  // as the jobs read it, up to the first NUL
};

std::vector<ReadCase> ReadCases() {
    const std::string prefix = Long("1001,ASCII,Only,5\r\n", 300);  // 5700 bytes
    return {
        {"Cp932", std::string(kCp932), std::string(kCp932)},
        {"Utf8", std::string(kUtf8), std::string(kCp932)},
        {"Utf8WithMark", "\xEF\xBB\xBF" + std::string(kUtf8), std::string(kCp932)},
        {"MarkOnly", "\xEF\xBB\xBF", ""},
        {"AsciiOnly", "1,A,b\r\n", "1,A,b\r\n"},
        // 名前 in UTF-8 is three kanji of code page 932 as well; its UTF-8
        // reading is Japanese.
        {"ValidAsBoth", "1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n", "1,A,\x96\xBC\x91\x4F\r\n"},
        // ﾃｩ, or é: Latin in UTF-8, so code page 932.
        {"ValidAsBothLatin", "1,A,\xC3\xA9\r\n", "1,A,\xC3\xA9\r\n"},
        // Bytes that are no UTF-8 (0x96) before any UTF-8 line, then a line
        // valid as both that reads as Latin in UTF-8 (ﾃｩ, é): code page
        // 932, all of it.
        {"InvalidUtf8", "2,\x96\xBC\r\n1,A,\xC3\xA9\r\n", "2,\x96\xBC\r\n1,A,\xC3\xA9\r\n"},
        // UTF-16 with its mark, both byte orders.
        {"Utf16Le",
         "\xFF\xFE"
         "1\0,\0\x0D\x54\x4D\x52\r\0\n\0"s,
         "1,\x96\xBC\x91\x4F\r\n"},
        {"Utf16Be",
         "\xFE\xFF"
         "\0"
         "1\0,\x54\x0D\x52\x4D\0\r\0\n"s,
         "1,\x96\xBC\x91\x4F\r\n"},
        {"Utf16ThenNul",
         "\xFF\xFE"
         "a\0\0\0b\0"s,
         "a"},
        // Long ASCII first, then UTF-8 or code page 932 bytes: the piecewise
        // reader has given the ASCII out before it decides.
        {"AsciiThenUtf8", prefix + std::string(kUtf8), prefix + std::string(kCp932)},
        {"AsciiThenCp932", prefix + std::string(kCp932), prefix + std::string(kCp932)},
        // The text ends at the NUL: what follows it neither counts nor is read.
        {"Utf8ThenNul", std::string(kUtf8) + "\0\x96\xBC"s, std::string(kCp932)},
        {"AsciiThenNulThenUtf8", "a,b\r\n\0"s + std::string(kUtf8), "a,b\r\n"},
        {"Cp932ThenNulThenUtf8", std::string(kCp932) + "\0"s + std::string(kUtf8),
         std::string(kCp932)},
    };
}

std::string ReadWhole(const std::string& path, JobEvents& events = NoJobEvents()) {
    const fs::FileText text = ReadInputText(path, events);
    return std::string(text.bytes.data(), text.size);
}

std::string ReadInPieces(const std::string& path, std::size_t piece,
                         JobEvents& events = NoJobEvents()) {
    InputText input(path, events);
    std::string text;
    std::string buffer(piece, '\0');
    for (std::size_t got; (got = input.Read(buffer.data(), piece)) != 0;)
        text.append(buffer, 0, got);
    return text.substr(0, text::TextLength(text));
}

constexpr std::size_t kPieces[] = {1, 2, 3, 5, 64, 4096, std::size_t{1} << 20};

TEST(TextInput, BothReadersGiveTheCodePage932Text) {
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const std::string path = dir / "in.txt";
        test::WriteFile(path, c.file);
        EXPECT_BYTES(c.text, ReadWhole(path));
        for (const std::size_t piece : kPieces) {
            SCOPED_TRACE("piece size " + std::to_string(piece));
            EXPECT_BYTES(c.text, ReadInPieces(path, piece));
        }
    }
}

struct ReadFailureCase {
    const char* name;
    std::string file;
    std::uint64_t line;
    char32_t codePoint;  // a character that code page 932 lacks, else
    std::string bytes;   // the bytes that are no UTF-8, else
    int change = 0;      // 1: the text changes to code page 932, 2: to UTF-8, 3: no UTF-16
};

std::vector<ReadFailureCase> ReadFailureCases() {
    const std::string prefix = Long("1001,ASCII,Only,5\r\n", 300);
    return {
        {"MarkThenCp932",
         "\xEF\xBB\xBF"
         "1,A,b\r\n2,\x96\xBC\r\n",
         2, 0, "\x96"},
        {"MarkThenCutOff",
         "\xEF\xBB\xBF"
         "1,A,\xE5\x90",
         1, 0, "\xE5\x90"},
        {"EAcute", std::string(kUtf8) + "3,C,caf\xC3\xA9\r\n", 3, 0xE9, ""},
        // The lines of the ASCII given out before the reader decided count.
        {"EAcuteAfterLongAscii", prefix + "\r" + std::string(kUtf8) + "\n\xC3\xA9", 305, 0xE9, ""},
        // UTF-8 evident on the first line, then bytes that are no UTF-8.
        {"Utf8ThenCp932", "1,A,\xE5\x90\x8D\r\n2,\x96\xBC\r\n", 2, 0, "", 1},
        {"Utf8ThenCp932FarOn", std::string(kUtf8) + prefix + "\x96\xBC\r\n", 303, 0, "", 1},
        // A line valid as both whose UTF-8 reading is Japanese is evidence
        // of UTF-8 too.
        {"ValidAsBothThenCp932", "1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n2,\x96\xBC\r\n", 2, 0, "", 1},
        {"Cp932ThenValidAsBoth", "2,\x96\xBC\r\n1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n", 2, 0, "", 2},
        // A character that code page 932 lacks (a mark inside the text,
        // U+FEFF) before a change from UTF-8: met first, by either reader.
        {"OutsideCp932BeforeAChange", "a\xEF\xBB\xBF,\xE5\x90\x8D\r\n\xFF\r\n", 1, 0xFEFF, ""},
        {"Utf8ThenCutOff", std::string(kUtf8) + "\xE5\x90", 3, 0, "", 1},
        // Code page 932 evident, then a UTF-8 line, past ASCII.
        {"Cp932ThenUtf8", std::string(kCp932) + prefix + std::string(kUtf8), 303, 0, "", 2},
        {"Utf16CutInHalf",
         "\xFF\xFE"
         "a\0\r\0\n\0b"s,
         2, 0, "b", 3},
        {"Utf16LoneSurrogate",
         "\xFF\xFE"
         "a\0\n\0\x00\xDC"s,
         2, 0, "\x00\xDC"s, 3},
    };
}

// The failure carries what its message says as data too, for a front end's
// own words: which failure, the line, the character or the bytes.
::testing::AssertionResult FailsWithTheData(const std::function<void()>& read,
                                            const ReadFailureCase& c, const std::string& path) {
    using Kind = EncodingFailure::Kind;
    const Kind kind = c.change == 3     ? Kind::kInvalidUtf16
                      : c.change == 1   ? Kind::kChangesToCp932
                      : c.change == 2   ? Kind::kChangesToUtf8
                      : c.bytes.empty() ? Kind::kUnencodableCharacter
                                        : Kind::kInvalidUtf8;
    try {
        read();
    } catch (const EFOpenError& failure) {
        const FileFailureDetail& detail = failure.Detail();
        const bool bytesKept = kind != Kind::kInvalidUtf8 && kind != Kind::kInvalidUtf16
                                   ? detail.encoding.bytes.empty()
                                   : detail.encoding.bytes == c.bytes;
        if (detail.path == path && detail.encoding.kind == kind && detail.encoding.line == c.line &&
            detail.character == c.codePoint && bytesKept) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "kind " << static_cast<int>(detail.encoding.kind) << ", line "
               << detail.encoding.line << ", character " << static_cast<unsigned>(detail.character)
               << ", " << detail.encoding.bytes.size() << " bytes";
    }
    return ::testing::AssertionFailure() << "no failure";
}

TEST(TextInput, BothReadersFailNamingTheLine) {
    for (const ReadFailureCase& c : ReadFailureCases()) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const std::string path = dir / "in.txt";
        test::WriteFile(path, c.file);
        const std::string expected =
            c.change == 3     ? InvalidUtf16Message(path, c.line, c.bytes)
            : c.change != 0   ? EncodingChangeMessage(path, c.line, c.change == 2)
            : c.bytes.empty() ? UnencodableCharacterMessage(path, c.line, c.codePoint)
                              : InvalidUtf8Message(path, c.line, c.bytes);
        EXPECT_TRUE(test::ThrowsWith<EFOpenError>([&] { ReadWhole(path); }, expected));
        EXPECT_TRUE(FailsWithTheData([&] { ReadWhole(path); }, c, path));
        for (const std::size_t piece : kPieces) {
            SCOPED_TRACE("piece size " + std::to_string(piece));
            EXPECT_TRUE(
                test::ThrowsWith<EFOpenError>([&] { ReadInPieces(path, piece); }, expected));
            EXPECT_TRUE(FailsWithTheData([&] { ReadInPieces(path, piece); }, c, path));
        }
    }
}

// The notice names each file read as UTF-8 or UTF-16 once a reading, after
// reading it whole, and each file valid as both with the reading taken and
// the first line that reads differently; no other.
TEST(TextInput, TellsOfEachFileNotReadAsPlainCodePage932) {
    test::ScratchDir dir;
    test::WriteFile(dir / "utf8.txt", kUtf8);
    test::WriteFile(dir / "marked.txt",
                    "\xEF\xBB\xBF"
                    "a\r\n");
    test::WriteFile(dir / "utf16.txt", std::string("\xFF\xFE"
                                                   "a\0\r\0\n\0",
                                                   8));
    test::WriteFile(dir / "cp932.txt", kCp932);
    test::WriteFile(dir / "both.txt", "x\r\n1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n");
    test::WriteFile(dir / "latin.txt", "1,A,\xC3\xA9\r\n");
    class Collected final : public JobEvents {
      public:
        void InputRead(const EncodingNotice& notice) override {
            told.push_back(notice.path + " " + std::to_string(static_cast<int>(notice.encoding)) +
                           (notice.validAsBoth
                                ? " both " + std::to_string(notice.line) + " " + notice.lineBytes
                                : ""));
        }
        std::vector<std::string> told;
    } events;
    std::vector<std::string>& told = events.told;
    for (const char* name :
         {"utf8.txt", "marked.txt", "utf16.txt", "cp932.txt", "both.txt", "latin.txt"}) {
        ReadWhole(dir / name, events);
        ReadInPieces(dir / name, 7, events);
    }
    const std::string both = dir / "both.txt" + " 1 both 2 1,A,\xE5\x90\x8D\xE5\x89\x8D";
    const std::string latin = dir / "latin.txt" + " 0 both 1 1,A,\xC3\xA9";
    EXPECT_EQ(told, (std::vector<std::string>{dir / "utf8.txt" + " 1", dir / "utf8.txt" + " 1",
                                              dir / "marked.txt" + " 1", dir / "marked.txt" + " 1",
                                              dir / "utf16.txt" + " 2", dir / "utf16.txt" + " 2",
                                              both, both, latin, latin}));
}

// A text that ends at a NUL before its file does: the line reader stops
// there, short of the piecewise reader's end, and tells how it read the
// file as the whole-file reader does.
TEST(TextInput, ALineReaderStoppedByANulTellsAsTheWholeFileReader) {
    const std::string cases[] = {
        std::string(kUtf8) + "\0\x96\xBC"s,
        "\xEF\xBB\xBF"s + std::string(kUtf8) + "\0tail"s,
        "x\r\n1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n\0\x96\xBC"s,
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(test::Hex(file));
        test::ScratchDir dir;
        const std::string path = dir / "in.txt";
        test::WriteFile(path, file);
        test::ToldEvents whole;
        ReadWhole(path, whole);
        ASSERT_EQ(1U, whole.told.size());
        for (const std::size_t piece : kPieces) {
            SCOPED_TRACE("piece size " + std::to_string(piece));
            test::ToldEvents byLines;
            LineReader reader(path, piece, byLines);
            for (std::string_view line; reader.Next(line);) {
            }
            EXPECT_EQ(whole.told, byLines.told);
        }
    }
}

// What a reading gave: its text, or its failure's message.
std::string Outcome(const std::function<std::string()>& read) {
    try {
        return read();
    } catch (const EFOpenError& failure) {
        return "failure " + failure.Message();
    }
}

// Besides its own opening, a reader opens a file afresh to judge it: to
// look ahead for the first evidence of its encoding, to count the lines
// before a place, to see whether an opening with NULs is UTF-16 without a
// mark. Another program holding the file at any of these openings is waited
// for, and the wait is told once to the sink the reading was given, as a
// wait at the first opening is; what is read stays the same.
TEST(TextInput, WaitAtEveryOpeningOfTheFileIsToldToTheReadingsSink) {
    if (!test::kOnWindows) GTEST_SKIP() << "only Windows makes a reader wait for a held file";
    constexpr long kSharingViolation = 32;  // ERROR_SHARING_VIOLATION
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        // The look ahead of a line valid as both, and the line it names.
        {"both.txt", "x\r\n1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n"},
        // The same after ASCII given out: the lines before the conversion.
        {"ascii_then_utf8.txt", Long("1001,ASCII,Only,5\r\n", 300) + std::string(kUtf8)},
        // A change of encoding: the line where it comes.
        {"change.txt", "2,\x96\xBC\r\n1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n"},
        // UTF-16 without its mark, refused.
        {"utf16.txt", "1\0,\0A\0,\0b\0\r\0\n\0"s},
    };
    const struct {
        const char* name;
        std::function<std::string(const std::string&, JobEvents&)> read;
    } readers[] = {
        {"whole",
         [](const std::string& path, JobEvents& events) { return ReadWhole(path, events); }},
        {"in pieces",
         [](const std::string& path, JobEvents& events) { return ReadInPieces(path, 7, events); }},
    };
    for (const auto& c : cases) {
        test::ScratchDir dir;
        const std::string path = dir / c.name;
        test::WriteFile(path, c.file);
        for (const auto& reader : readers) {
            SCOPED_TRACE(std::string(c.name) + ", " + reader.name);
            const std::string unheld = Outcome([&] { return reader.read(path, NoJobEvents()); });
            // The n-th opening of the file held once, for every opening the
            // reading makes.
            for (unsigned opening = 0;; ++opening) {
                SCOPED_TRACE("opening " + std::to_string(opening));
                test::ToldEvents events;
                unsigned openings = 0;
                std::string outcome;
                {
                    const test::FaultyFileCalls calls(
                        {{"createFile", kSharingViolation, opening, 1, c.name}},
                        [&](std::string_view call, const std::string& at) {
                            if (call == "createFile" && at.ends_with(c.name)) ++openings;
                        });
                    outcome = Outcome([&] { return reader.read(path, events); });
                }
                if (openings <= opening) {
                    // The hold met no opening: the reading had made them all.
                    EXPECT_GT(opening, 1U) << "the reading opened the file once only";
                    break;
                }
                EXPECT_BYTES(unheld, outcome);
                EXPECT_EQ(1, std::count(events.told.begin(), events.told.end(), "file " + path));
            }
        }
    }
}

}  // namespace
}  // namespace mobconv
