// Where the folder part of a path ends, by the Windows and the POSIX rule.
#include "records/text/paths.h"

#include <gtest/gtest.h>

#include <string_view>

#include "records/folder_paths.h"
#include "tests/support/bytes.h"

namespace mobconv {
namespace {

struct FolderCase {
    const char* name;
    std::string_view path;
    std::string_view folder;  // the part up to and including the separator
};

const FolderCase kWindowsCases[] = {
    {"Plain", "C:\\Tools\\conv.exe", "C:\\Tools\\"},
    {"DriveRoot", "C:\\conv.exe", "C:\\"},
    {"DriveOnly", "C:", "C:"},
    {"DriveRelative", "C:conv.exe", "C:"},
    {"NoSeparator", "conv.exe", ""},
    {"Empty", "", ""},
    {"TrailingSeparator", "C:\\a\\", "C:\\a\\"},
    {"Unc", "\\\\server\\share\\conv.exe", "\\\\server\\share\\"},
    {"SlashIsNoSeparator", "C:/a/conv.exe", "C:"},
    // 表 (0x95 0x5C) and ソ (0x83 0x5C): their second byte is no "\".
    {"HyoInFolderName", "C:\\a\\\x95\x5C\\x.exe", "C:\\a\\\x95\x5C\\"},
    {"HyoAtTheEnd", "C:\\a\\\x95\x5C", "C:\\a\\"},
    {"SoOnly", "\x83\x5C", ""},
    {"SoBeforeName", "C:\\\x83\x5C\x83\x5Cx.exe", "C:\\"},
    {"HyoEndsKatakanaFolder", "C:\\\x83\x66\x81[\x83^\x95\x5C\\conv.exe",
     "C:\\\x83\x66\x81[\x83^\x95\x5C\\"},
    {"HyoStartsName",
     "C:\\\x95\x5C"
     "conv.exe",
     "C:\\"},
    {"LeadByteBeforeRealSeparator", "C:\\a\x81\\\\x.exe", "C:\\a\x81\\\\"},
    {"LeadByteAtTheEnd", "C:\\a\x81", "C:\\"},
};

TEST(WindowsFolderLength, LastRealBackslashOrColon) {
    for (const FolderCase& c : kWindowsCases) {
        SCOPED_TRACE(c.name);
        const std::size_t length = text::WindowsFolderLength(c.path);
        ASSERT_LE(length, c.path.size());
        EXPECT_BYTES(c.folder, c.path.substr(0, length));
    }
}

const FolderCase kPosixCases[] = {
    {"Plain", "/opt/mobconv/mobconv", "/opt/mobconv/"},
    {"Root", "/mobconv", "/"},
    {"NoSeparator", "mobconv", ""},
    {"Empty", "", ""},
    {"TrailingSeparator", "/opt/", "/opt/"},
    {"BackslashIsNoSeparator", "a\\b", ""},
    {"BackslashInAFolder", "/opt/a\\b", "/opt/"},
    {"Utf8Name", "/\xE8\xA1\xA8/x", "/\xE8\xA1\xA8/"},
};

TEST(PosixFolderLength, LastSlash) {
    for (const FolderCase& c : kPosixCases) {
        SCOPED_TRACE(c.name);
        const std::size_t length = text::PosixFolderLength(c.path);
        ASSERT_LE(length, c.path.size());
        EXPECT_BYTES(c.folder, c.path.substr(0, length));
    }
}

// The program's own paths on Windows are UTF-8: あ is E3 81 82, and the code
// page 932 scan would take 0x82 for a lead byte and miss the "\" after it.
const FolderCase kUtf8WindowsCases[] = {
    {"Plain", "C:\\Tools\\conv.exe", "C:\\Tools\\"},
    {"DriveRelative", "C:conv.exe", "C:"},
    {"NoSeparator", "conv.exe", ""},
    {"Empty", "", ""},
    {"SlashToo", "C:\\a/conv.exe", "C:\\a/"},
    {"AInFolderName", "C:\\\xE3\x81\x82\\mob_drop_db.txt", "C:\\\xE3\x81\x82\\"},
    {"HyoInFolderName", "\xE8\xA1\xA8\\x.txt", "\xE8\xA1\xA8\\"},
};

TEST(Utf8WindowsFolderLength, LastBackslashSlashOrColon) {
    for (const FolderCase& c : kUtf8WindowsCases) {
        SCOPED_TRACE(c.name);
        const std::size_t length = text::Utf8WindowsFolderLength(c.path);
        ASSERT_LE(length, c.path.size());
        EXPECT_BYTES(c.folder, c.path.substr(0, length));
    }
}

TEST(FolderPart, SplitsByThePlatformRule) {
    EXPECT_BYTES("/opt/mobconv/", FolderPart("/opt/mobconv/mobconv"));
    EXPECT_BYTES("mobconv", NamePart("/opt/mobconv/mobconv"));
    EXPECT_BYTES("", FolderPart("mobconv"));
    EXPECT_BYTES("mobconv", NamePart("mobconv"));
}

struct SeparatorCase {
    const char* name;
    std::string_view folder;
    std::string_view posix;    // the folder as the jobs take it on Linux
    std::string_view windows;  // and on Windows
};

// A folder typed without its trailing separator gets the platform's one; one
// that ends in a separator of the platform, or names no folder, stays.
TEST(WithSeparator, AppendedWhereTheFolderLacksOne) {
    const SeparatorCase cases[] = {
        {"no separator", "db", "db/", "db\\"},
        {"Japanese name", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF",
         "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF/",
         "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\\"},  // データ
        {"slash", "db/", "db/", "db/"},
        {"backslash", "C:\\db\\", "C:\\db\\/", "C:\\db\\"},
        {"drive", "D:", "D:/", "D:"},
        {"root", "/", "/", "/"},
        {"empty", "", "", ""},
    };
    const bool windows = platform::kSeparator == "\\";
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(windows ? c.windows : c.posix, WithSeparator(c.folder));
    }
}

}  // namespace
}  // namespace mobconv
