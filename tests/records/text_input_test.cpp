// Files read as code page 932 text: the whole-file reader and the piecewise
// one give the same bytes for every kind of input, UTF-8 converted, and fail
// alike.
#include "records/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "records/errors.h"
#include "records/text/line_split.h"
#include "tests/support/bytes.h"
#include "tests/support/failures.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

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
        // 名前 in UTF-8 is three kanji of code page 932 as well.
        {"ValidAsBoth", "1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n", "1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n"},
        // Bytes that are no UTF-8 (0x96): code page 932, all of it.
        {"InvalidUtf8", "1,A,\xE5\x90\x8D\r\n2,\x96\xBC\r\n", "1,A,\xE5\x90\x8D\r\n2,\x96\xBC\r\n"},
        // Long ASCII first, then UTF-8 or code page 932 bytes: the piecewise
        // reader has given the ASCII out before it decides.
        {"AsciiThenUtf8", prefix + std::string(kUtf8), prefix + std::string(kCp932)},
        {"AsciiThenCp932", prefix + std::string(kCp932), prefix + std::string(kCp932)},
        // Valid UTF-8 far into the file, then a byte that is not.
        {"ValidLongThenInvalid", std::string(kUtf8) + prefix + "\x96\xBC\r\n",
         std::string(kUtf8) + prefix + "\x96\xBC\r\n"},
        // The text ends at the NUL: what follows it neither counts nor is read.
        {"Utf8ThenNul", std::string(kUtf8) + "\0\x96\xBC"s, std::string(kCp932)},
        {"AsciiThenNulThenUtf8", "a,b\r\n\0"s + std::string(kUtf8), "a,b\r\n"},
        {"Cp932ThenNulThenUtf8", std::string(kCp932) + "\0"s + std::string(kUtf8),
         std::string(kCp932)},
    };
}

std::string ReadWhole(const std::string& path) {
    const fs::FileText text = ReadInputText(path);
    return std::string(text.bytes.data(), text.size);
}

std::string ReadInPieces(const std::string& path, std::size_t piece) {
    InputText input(path);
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
    std::string bytes;   // the bytes that are no UTF-8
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
    };
}

TEST(TextInput, BothReadersFailNamingTheLine) {
    for (const ReadFailureCase& c : ReadFailureCases()) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const std::string path = dir / "in.txt";
        test::WriteFile(path, c.file);
        const std::string expected = c.bytes.empty()
                                         ? UnencodableCharacterMessage(path, c.line, c.codePoint)
                                         : InvalidUtf8Message(path, c.line, c.bytes);
        EXPECT_TRUE(test::ThrowsWith<EFOpenError>([&] { ReadWhole(path); }, expected));
        for (const std::size_t piece : kPieces) {
            SCOPED_TRACE("piece size " + std::to_string(piece));
            EXPECT_TRUE(
                test::ThrowsWith<EFOpenError>([&] { ReadInPieces(path, piece); }, expected));
        }
    }
}

// The notice names each file read as UTF-8 once a reading, and no other.
TEST(TextInput, TellsOfEachFileReadAsUtf8) {
    test::ScratchDir dir;
    test::WriteFile(dir / "utf8.txt", kUtf8);
    test::WriteFile(dir / "marked.txt",
                    "\xEF\xBB\xBF"
                    "a\r\n");
    test::WriteFile(dir / "cp932.txt", kCp932);
    test::WriteFile(dir / "both.txt", "1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n");
    static std::vector<std::string> told;
    told.clear();
    SetUtf8Notice([](const std::string& path) { told.push_back(path); });
    for (const char* name : {"utf8.txt", "marked.txt", "cp932.txt", "both.txt"}) {
        ReadWhole(dir / name);
        ReadInPieces(dir / name, 7);
    }
    SetUtf8Notice(nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{dir / "utf8.txt", dir / "utf8.txt",
                                              dir / "marked.txt", dir / "marked.txt"}));
}

}  // namespace
}  // namespace mobconv
