// The fixed texts of the core and the rules that build and show failure messages.
#include "records/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "records/core_texts.h"
#include "records/platform/cp932.h"
#include "tests/support/bytes.h"
#include "tests/support/platform.h"

namespace mobconv {
namespace {

using namespace std::string_view_literals;

// One constant and its readable form: cp932 holds the bytes the program carries, utf8 the same
// text typed out in this source, so the table needs the compiler to take the source as UTF-8.
struct PinCase {
    const char* name;
    std::string_view cp932;
    std::string_view utf8;
};

// Every constant that is not plain ASCII, against the text as it reads.
const PinCase kPinCases[] = {
    {"kListIndexError", texts::kListIndexError, "リストのインデックスが範囲を超えています (%d)"},
    {"kFileOpenError", texts::kFileOpenError, "ファイル \"%s\". %s は開けません"},
    {"kFileCreateError", texts::kFileCreateError, "ファイル \"%s\". %s を作成できません"},
    {"kStreamWriteError", texts::kStreamWriteError, "ストリームへの書き込みエラー"},
    {"kNameListDone", texts::kNameListDone, "mob_jp.txtが作成されました"},
    {"kConvertDone", texts::kConvertDone, "完了いたしました。"},
    {"kReportDone", texts::kReportDone, "mobReport.txtが作成されました。"},
    {"kHeadPrefix", texts::kHeadPrefix, "//　"},
    {"kHeadSuffix", texts::kHeadSuffix, " について"},
    {"kOutOfMemory", texts::kOutOfMemory, "メモリが不足しています"},
    {"kUnknownFailure", texts::kUnknownFailure, "不明なエラーが発生しました"},
    {"kChangedWhileRead", texts::kChangedWhileRead, "読み込み中に変更されました"},
    {"kOverwriteUndoneError", texts::kOverwriteUndoneError,
     "ファイル \"%s\". %s で上書きが中断されたため、元の内容に戻しました"},
    {"kOverwriteLeftError", texts::kOverwriteLeftError,
     "ファイル \"%s\". %s で上書きが中断され、元の内容にも戻せませんでした。元の内容は \"%s\" "
     "にあります"},
};

// Both directions are compared because code page 932 has characters with more than one byte form:
// decoding alone would accept a duplicate form, and encoding back shows that the constant holds
// the one the codec writes. The %s and %d places are ASCII and pass through unchanged.
TEST(CoreTexts, EveryJapaneseTextIsItsCp932Form) {
    for (const PinCase& c : kPinCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.utf8, platform::Cp932ToUtf8(c.cp932));
        EXPECT_BYTES(c.cp932, platform::Utf8ToCp932(c.utf8));
    }
}

TEST(CoreTexts, SlashLineHas54Slashes) { EXPECT_EQ(std::string(54, '/'), texts::kSlashLine); }

// The texts are sv literals so that their length is counted: "abc.\0"sv keeps its final NUL, where
// a plain C string would end before it.
struct TrimCase {
    const char* name;
    std::string_view text;
    std::string_view trimmed;
};

// Blanks, controls and dots come off in any mixture, not as one pass of blanks and one of dots:
// "abc. .\t..\x01 \x20" has to shrink to "abc". What goes is a dot (0x2E) or a byte up to 0x20,
// and a second byte in code page 932 is 0x40 or higher, so the full-width space 0x81 0x40 and the
// full stop 0x81 0x42 stay whole. DEL (0x7F) lies above that range and stays too.
const TrimCase kTrimCases[] = {
    {"NothingToTrim", "No such file or directory"sv, "No such file or directory"sv},
    {"TrailingDot", "Access is denied."sv, "Access is denied"sv},
    {"DotsAndBreaks", "Access is denied.\r\n"sv, "Access is denied"sv},
    {"MixedRepeatedly", "abc. .\t..\x01 \x20"sv, "abc"sv},
    {"TrailingNul", "abc.\0"sv, "abc"sv},
    {"InnerDotsStay", "a.b . c"sv, "a.b . c"sv},
    {"LeadingBlanksStay", "  abc"sv, "  abc"sv},
    {"JapaneseFullStopStays", "\x8A\xAE\x97\xB9\x81\x42"sv, "\x8A\xAE\x97\xB9\x81\x42"sv},
    {"BlankAfterFullStop", "\x8A\xAE\x97\xB9\x81\x42 \r\n"sv, "\x8A\xAE\x97\xB9\x81\x42"sv},
    {"FullWidthSpaceStays", "a\x81\x40"sv, "a\x81\x40"sv},
    {"DelStays", "a\x7F"sv, "a\x7F"sv},
    {"OnlyTrimmable", ". . \r\n"sv, ""sv},
    {"Empty", ""sv, ""sv},
};

TEST(TrimSystemText, TrailingBlanksControlsAndDots) {
    for (const TrimCase& c : kTrimCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.trimmed, TrimSystemText(c.text));
    }
}

struct FillCase {
    const char* name;
    std::string_view templ;
    std::string_view first;
    std::string_view second;
    std::string_view filled;
};

// The places are those of the template alone. With "%s" and "%s%s" put into "<%s|%s>", replacing
// the first "%s" found twice over would give "<%s%s|%s>"; the right result is "<%s|%s%s>". A
// template with a single %s takes the first argument and drops the second, and %d or a lone % is
// left as text.
const FillCase kFillCases[] = {
    {"InOrder", "<%s|%s>", "a", "b", "<a|b>"},
    {"ArgumentsNotRescanned", "<%s|%s>", "%s", "%s%s", "<%s|%s%s>"},
    {"FirstArgumentHoldsPercent", "%s %s", "100%", "s", "100% s"},
    {"EmptyArguments", "\"%s\". %s!", "", "", "\"\". !"},
    {"OtherPercentsStay", "%d %s %", "x", "y", "%d x %"},
    {"ShiftJisArguments", "%s=%s", "\x95\x5C", "\x83\x5C", "\x95\x5C=\x83\x5C"},
};

TEST(FillTemplate, FillsTwoPlaceholdersOnce) {
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.filled, FillTemplate(c.templ, c.first, c.second));
    }
}

struct DisplayCase {
    const char* name;
    std::string_view message;
    std::string_view shown;
};

// The limit is the code of the dot, 0x2E: a last character of ")" (0x29), "," (0x2C), "-" (0x2D)
// or "." itself adds nothing, while "/" (0x2F) is the first that does. An empty message stays
// empty. A Japanese full stop still gets a dot, since its lead byte 0x81 is above 0x2E.
const DisplayCase kDisplayCases[] = {
    {"Empty", "", ""},
    {"ClosingParenthesis", "(2)", "(2)"},
    {"Dot", "done.", "done."},
    {"Blank", "done ", "done "},
    {"Comma", "a,", "a,"},
    {"Hyphen", "a-", "a-"},
    {"Letter", "done", "done."},
    {"Slash", "a/", "a/."},
    {"Digit", "a1", "a1."},
    {"JapaneseEnding", "\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1",
     "\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1."},
    {"JapaneseFullStop", "\x8A\xAE\x97\xB9\x81\x42", "\x8A\xAE\x97\xB9\x81\x42."},
    // ソ ends in 0x5C, ア in 0x41: the lead byte decides, not the second byte.
    {"SecondByteIsNotJudged", "\x83\x5C", "\x83\x5C."},
    {"LeadByteLast", "a\x83", "a\x83."},
};

TEST(FailureDisplayText, AppendsADotAfterACharacterAboveDot) {
    for (const DisplayCase& c : kDisplayCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.shown, FailureDisplayText(c.message));
    }
}

// The index message ends in the ")" of its "(%d)", which is below the dot; the two file messages
// end in ん (0x82 0xF1), which is above it.
TEST(FailureDisplayText, ListIndexMessageGetsNoDotAndFileMessagesGetOne) {
    const std::string index = ListIndexMessage(2);
    EXPECT_BYTES(index, FailureDisplayText(index));
    const std::string open = FileOpenMessage("/x", "No such file or directory");
    EXPECT_BYTES(open + ".", FailureDisplayText(open));
    const std::string create = FileCreateMessage("/x", "Is a directory");
    EXPECT_BYTES(create + ".", FailureDisplayText(create));
}

// ファイル "
constexpr std::string_view kFilePrefix =
    "\x83t\x83@\x83"
    "C\x83\x8B \x22";
// は開けません
constexpr std::string_view kOpenSuffix = "\x82\xCD\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
// を作成できません
constexpr std::string_view kCreateSuffix =
    "\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";

// The template supplies the blank after the system text, so "Gone. \r\n" must be cut to "Gone"
// first, or its own dot and line break would stand in the middle of the sentence.
TEST(FileMessages, FullPathInCp932AndTrimmedSystemText) {
    // 表.txt in UTF-8 as the path, 0x95 0x5C in the message.
    EXPECT_BYTES(std::string(kFilePrefix) + platform::Utf8ToCp932(test::FullPathOf("/data/")) +
                     "\x95\x5C.txt\x22. Gone " + std::string(kOpenSuffix),
                 FileOpenMessage("/data/\xE8\xA1\xA8.txt", "Gone. \r\n"));
    EXPECT_BYTES(std::string(kFilePrefix) + platform::Utf8ToCp932(test::FullPathOf("/data/a.txt")) +
                     "\x22. Is a directory " + std::string(kCreateSuffix),
                 FileCreateMessage("/data/a.txt", "Is a directory"));
}

// The expected path is worked out from the same relative name when the test runs, so the result
// does not depend on the folder it is started in.
TEST(FileMessages, RelativeNameExpandedAgainstTheCurrentFolder) {
    EXPECT_BYTES(std::string(kFilePrefix) +
                     platform::Utf8ToCp932(test::FullPathOf("sub/../a.txt")) + "\x22. x " +
                     std::string(kOpenSuffix),
                 FileOpenMessage("sub/../a.txt", "x"));
}

// Each file failure carries its file and its cause beside the message: the
// write failure's message is the fixed text alone, and a front end may name
// the file in a form of its own in the others.
TEST(FileFailures, CarryTheFileAndTheCauseBesideTheMessage) {
    const std::string path = "/data/a.txt";
    // Messages carry the expanded path in code page 932, while Detail().path is compared with the
    // path exactly as it was passed in.
    const std::string full = platform::Utf8ToCp932(test::FullPathOf(path));
    struct Row {
        const char* name;
        // A copy of the Exception part alone: what the derived failure adds is sliced off, which
        // is why detail is kept beside it.
        Exception failure;
        // Points at the failure object itself, not owned; the three objects are declared before
        // the rows and so outlive them.
        const FileFailure* detail;
        std::string message;
        std::string named;  // the message with the file named "X"
    };
    const EFOpenError open = OpenFailure(path, "Gone. \r\n");
    const EFCreateError create = CreateFailure(path, "Is a directory");
    const EWriteError write = WriteFailure(path, "No space left on device");
    const Row rows[] = {
        {"open", open, &open,
         std::string(kFilePrefix) + full + "\x22. Gone " + std::string(kOpenSuffix),
         std::string(kFilePrefix) + "X\x22. Gone " + std::string(kOpenSuffix)},
        {"create", create, &create,
         std::string(kFilePrefix) + full + "\x22. Is a directory " + std::string(kCreateSuffix),
         std::string(kFilePrefix) + "X\x22. Is a directory " + std::string(kCreateSuffix)},
        {"write", write, &write, std::string(texts::kStreamWriteError),
         std::string(texts::kStreamWriteError)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(path, row.detail->Detail().path);
        EXPECT_BYTES(row.message, row.failure.Message());
    }
    // The cause is stored trimmed, as the message shows it. For a write failure it can be had from
    // the detail alone, as the fixed message has no place for it.
    EXPECT_EQ("Gone", open.Detail().cause);
    EXPECT_EQ("No space left on device", write.Detail().cause);
    // MessageNaming gets the original objects, not the sliced copies in the rows. The write
    // message names no file, so "X" leaves it unchanged.
    EXPECT_BYTES(rows[0].named, MessageNaming(open, "X"));
    EXPECT_BYTES(rows[1].named, MessageNaming(create, "X"));
    EXPECT_BYTES(rows[2].named, MessageNaming(write, "X"));
    // A failure raised with a message alone names no file.
    const EFOpenError bare("no program path");
    EXPECT_EQ("", bare.Detail().path);
    // With no file in the detail, the given name is ignored and the message comes back as it was
    // raised.
    EXPECT_EQ("no program path", MessageNaming(bare, "X"));
}

}  // namespace
}  // namespace mobconv
