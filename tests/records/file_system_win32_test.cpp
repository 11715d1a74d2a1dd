// Reading and writing line lists as files on Windows: share modes, devices,
// read-only targets and the replace, with the system's texts asked of the
// system at run time (wine's differ from Windows').
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "records/errors.h"
#include "records/file_system.h"
#include "records/folder_paths.h"
#include "records/line_list.h"
#include "records/platform/cp932.h"
#include "records/platform/file_calls_win32.h"
#include "records/platform/program_path.h"
#include "records/platform/wide_text_win32.h"
#include "records/text/paths.h"
#include "records/text/temporary_names.h"
#include "tests/support/bytes.h"
#include "tests/support/expected_texts.h"
#include "tests/support/file_call_faults.h"
#include "tests/support/line_lists.h"
#include "tests/support/platform.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/told_events.h"

namespace mobconv {
namespace {

using test::LinesOf;
using test::ListOf;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteFile;
using Names = std::vector<std::string>;

constexpr std::string_view kFilePrefix = test::kFileTextPrefix;
constexpr std::string_view kOpenSuffix = test::kFileOpenSuffix;
constexpr std::string_view kCreateSuffix = test::kFileCreateSuffix;

const std::vector<std::string> kEarlierLines = {"earlier", "lines"};

// The system's text for a Windows error code, trimmed as the messages quote it.
std::string SystemTextOf(DWORD code) {
    std::string text = fs::SystemErrorText(static_cast<int>(code));
    while (!text.empty() &&
           (static_cast<unsigned char>(text.back()) <= 0x20 || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

std::string Message(const std::string& fullPath, std::string_view systemText,
                    std::string_view suffix) {
    return std::string(kFilePrefix) + platform::Utf8ToCp932(fullPath) + "\x22. " +
           std::string(systemText) + std::string(suffix);
}

// Another program's handle on a file, open while the test runs.
class OtherHandle {
  public:
    OtherHandle(const std::string& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(platform::Widen(path).c_str(), access, share, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OtherHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    OtherHandle(const OtherHandle&) = delete;
    OtherHandle& operator=(const OtherHandle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

std::wstring LongPathFormOf(const std::wstring& full) { return platform::LongPathForm(full); }

std::string FullPath(const std::string& path) { return fs::FullPath(path); }

DWORD AttributesOf(const std::string& path) {
    return ::GetFileAttributesW(platform::Widen(path).c_str());
}

TEST(LoadLinesOnWindows, MissingFileNamesTheFullPathAndTheSystemText) {
    ScratchDir dir;
    // 表.txt: UTF-8 in the program, UTF-16 for the system, 0x95 0x5C in the message.
    const std::string path = dir / "\xE8\xA1\xA8.txt";
    TLineList list = ListOf(kEarlierLines);
    try {
        list.LoadLines(path);
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        EXPECT_BYTES(std::string(kFilePrefix) + platform::Utf8ToCp932(dir.Folder()) +
                         "\x95\x5C.txt\x22. " + SystemTextOf(ERROR_FILE_NOT_FOUND) +
                         std::string(kOpenSuffix),
                     e.Message());
    }
    EXPECT_LINES(kEarlierLines, LinesOf(list));
}

// A file that another program has open for writing, sharing reading (as a
// spreadsheet holds an open file), is read as the system's own tools read it.
TEST(LoadLinesOnWindows, FileOpenForWritingElsewhereIsRead) {
    ScratchDir dir;
    const std::string path = dir / "busy.txt";
    WriteFile(path, "a\r\nb\r\n");
    for (const DWORD share : {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE},
                              DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}}) {
        SCOPED_TRACE(share);
        const OtherHandle writer(path, GENERIC_WRITE, share);
        ASSERT_TRUE(writer.IsOpen());
        TLineList list;
        list.LoadLines(path);
        EXPECT_LINES((std::vector<std::string>{"a", "b"}), LinesOf(list));
    }
}

// A file that another program holds sharing nothing is waited for, about two
// seconds, and then the open failure; the wait is told once.
TEST(LoadLinesOnWindows, FileHeldUnsharedIsWaitedForAndThenRefused) {
    ScratchDir dir;
    const std::string path = dir / "held.txt";
    WriteFile(path, "a\r\n");
    const OtherHandle holder(path, GENERIC_READ, 0);
    ASSERT_TRUE(holder.IsOpen());
    test::ToldEvents events;
    TLineList list = ListOf(kEarlierLines);
    unsigned long waited = 0;
    try {
        const test::FaultyFileCalls calls({});
        try {
            list.LoadLines(path, events);
            ADD_FAILURE() << "no failure";
        } catch (...) {
            waited = calls.WaitedMs();
            throw;
        }
    } catch (const EFOpenError& e) {
        EXPECT_BYTES(Message(path, SystemTextOf(ERROR_SHARING_VIOLATION), kOpenSuffix),
                     e.Message());
    }
    EXPECT_GE(waited, 1500U);
    EXPECT_LE(waited, 2500U);
    EXPECT_EQ(Names{"file " + path}, events.told);
    EXPECT_LINES(kEarlierLines, LinesOf(list));
}

TEST(LoadLinesOnWindows, FileOpenForReadingElsewhereIsRead) {
    ScratchDir dir;
    const std::string path = dir / "shared.txt";
    WriteFile(path, "a\r\nb\r\n");
    const OtherHandle reader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.IsOpen());
    TLineList list;
    list.LoadLines(path);
    EXPECT_LINES((std::vector<std::string>{"a", "b"}), LinesOf(list));
}

// NUL and CON answer to a file's name in every folder; they are devices.
TEST(LoadLinesOnWindows, DevicesAreRefused) {
    for (const char* device : {"NUL", "CON"}) {
        SCOPED_TRACE(device);
        TLineList list = ListOf(kEarlierLines);
        try {
            list.LoadLines(device);
            ADD_FAILURE() << "no failure";
        } catch (const EFOpenError& e) {
            const std::string& m = e.Message();
            EXPECT_TRUE(m.starts_with(kFilePrefix)) << test::Hex(m);
            EXPECT_TRUE(m.ends_with(kOpenSuffix)) << test::Hex(m);
        }
        EXPECT_LINES(kEarlierLines, LinesOf(list));
    }
}

// A name longer than the system takes in any form (32,767 UTF-16 units) is
// refused as the system refuses it, without asking the system, and named as
// it is given (Windows makes no such path full); one unit less is asked.
TEST(LoadLinesOnWindows, NameTooLongForTheSystemIsRefusedUnasked) {
    for (const std::size_t units :
         {platform::kLongestSystemPath, platform::kLongestSystemPath + 1}) {
        SCOPED_TRACE(units);
        const std::string path = std::string(units - 4, 'a') + ".txt";
        const bool refused = units > platform::kLongestSystemPath;
        TLineList list = ListOf(kEarlierLines);
        const test::FaultyFileCalls calls({});
        try {
            list.LoadLines(path);
            ADD_FAILURE() << "no failure";
        } catch (const EFOpenError& e) {
            if (refused) {
                EXPECT_BYTES(Message(path, SystemTextOf(ERROR_FILENAME_EXCED_RANGE), kOpenSuffix),
                             e.Message());
            }
        }
        EXPECT_EQ(calls.Count("createFile") == 0, refused);
        EXPECT_LINES(kEarlierLines, LinesOf(list));
    }
}

TEST(LoadLinesOnWindows, FolderIsRefused) {
    ScratchDir dir;
    dir.MakeFolder("folder");
    TLineList list = ListOf(kEarlierLines);
    try {
        list.LoadLines(dir / "folder");
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        EXPECT_BYTES(Message(dir / "folder", test::SystemText(test::SystemFailure::FolderAsFile),
                             kOpenSuffix),
                     e.Message());
    }
    EXPECT_LINES(kEarlierLines, LinesOf(list));
}

TEST(SaveLinesOnWindows, ReplacesTheFileAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    // あ\表.txt: Japanese names of folder and file.
    const std::string folder = "\xE3\x81\x82";
    dir.MakeFolder(folder);
    const std::string path = dir / (folder + "\\\xE8\xA1\xA8.txt");
    WriteFile(path, "old\r\n");
    ListOf({"new", "\x95\x5C"}).SaveLines(path);
    EXPECT_BYTES("new\r\n\x95\x5C\r\n", ReadBytes(path));
    EXPECT_EQ((Names{"\xE8\xA1\xA8.txt"}), test::NamesIn(dir / folder));
    TLineList back;
    back.LoadLines(path);
    EXPECT_LINES((std::vector<std::string>{"new", "\x95\x5C"}), LinesOf(back));
}

// ReplaceFileW keeps what the old file was: here its hidden attribute.
TEST(SaveLinesOnWindows, KeepsTheAttributesOfTheReplacedFile) {
    ScratchDir dir;
    const std::string path = dir / "hidden.txt";
    WriteFile(path, "old\r\n");
    ASSERT_TRUE(::SetFileAttributesW(platform::Widen(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ListOf({"new"}).SaveLines(path);
    EXPECT_BYTES("new\r\n", ReadBytes(path));
    EXPECT_NE(0U, AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN);
}

// A read-only file is refused before anything is written, not replaced.
TEST(SaveLinesOnWindows, ReadOnlyTargetIsACreateFailure) {
    ScratchDir dir;
    const std::string path = dir / "locked.txt";
    WriteFile(path, "old\r\n");
    ASSERT_TRUE(::SetFileAttributesW(platform::Widen(path).c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        ListOf({"new"}).SaveLines(path);
        ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
        EXPECT_BYTES(Message(path, SystemTextOf(ERROR_ACCESS_DENIED), kCreateSuffix), e.Message());
    }
    EXPECT_BYTES("old\r\n", ReadBytes(path));
    EXPECT_EQ((Names{"locked.txt"}), dir.Names());
    ::SetFileAttributesW(platform::Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SaveLinesOnWindows, FolderInTheWayIsACreateFailure) {
    ScratchDir dir;
    dir.MakeFolder("out.txt");
    try {
        ListOf({"new"}).SaveLines(dir / "out.txt");
        ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
        EXPECT_BYTES(Message(dir / "out.txt", test::SystemText(test::SystemFailure::FolderInTheWay),
                             kCreateSuffix),
                     e.Message());
    }
    EXPECT_EQ((Names{"out.txt"}), dir.Names());
}

// A file that another program holds without sharing it cannot be replaced:
// the old bytes stay, and so does nothing else.
TEST(SaveLinesOnWindows, FileHeldElsewhereIsACreateFailure) {
    ScratchDir dir;
    const std::string path = dir / "held.txt";
    WriteFile(path, "old\r\n");
    {
        const OtherHandle holder(path, GENERIC_READ, 0);
        ASSERT_TRUE(holder.IsOpen());
        EXPECT_THROW(ListOf({"new"}).SaveLines(path), EFCreateError);
        EXPECT_EQ((Names{"held.txt"}), dir.Names());
    }
    EXPECT_BYTES("old\r\n", ReadBytes(path));
}

TEST(SaveLinesOnWindows, MissingFolderIsACreateFailure) {
    ScratchDir dir;
    try {
        ListOf({"new"}).SaveLines(dir / "missing\\out.txt");
        ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
        EXPECT_BYTES(Message(dir / "missing\\out.txt",
                             test::SystemText(test::SystemFailure::MissingFolder), kCreateSuffix),
                     e.Message());
    }
    EXPECT_EQ(Names{}, dir.Names());
}

// The names in the target's folder just before the replace.
Names namesAtCommit;
void ListFolderAtCommit(std::string_view call, const std::string& target) {
    if (call != "replaceFile") return;
    namesAtCommit = test::NamesIn(target.substr(0, text::Utf8WindowsFolderLength(target)));
}

// The temporary file beside the target has a name no longer than the
// target's, so that a target just within the path limit stays savable.
TEST(SaveLinesOnWindows, TemporaryNameIsNoLongerThanTheTarget) {
    for (const std::string name : {"mob_jp_stat_db.txt", "Error.txt", "ab.txt", "x"}) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        const std::string path = dir / name;
        WriteFile(path, "old\r\n");
        {
            const test::FaultyFileCalls calls({}, ListFolderAtCommit);
            ListOf({"new"}).SaveLines(path);
        }
        ASSERT_EQ(2U, namesAtCommit.size());
        const std::string& temp = namesAtCommit[0] == name ? namesAtCommit[1] : namesAtCommit[0];
        EXPECT_TRUE(text::IsTemporaryNameOf(temp, name)) << temp;
        EXPECT_LE(temp.size(), std::max<std::size_t>(name.size(), 3)) << temp;
        EXPECT_EQ((Names{name}), dir.Names());
    }
}

// The long form of a full path, as the file calls get it.
TEST(LongPathForm, DrivePathsAndNetworkPathsGetTheirPrefix) {
    const struct {
        std::wstring_view full;
        std::wstring_view expected;
    } rows[] = {
        {L"C:\\data\\mob_jp.txt", L"\\\\?\\C:\\data\\mob_jp.txt"},
        {L"d:\\", L"\\\\?\\d:\\"},
        {L"\\\\server\\share\\mob_jp.txt", L"\\\\?\\UNC\\server\\share\\mob_jp.txt"},
        {L"\\\\?\\C:\\data\\x.txt", L"\\\\?\\C:\\data\\x.txt"},
        {L"\\\\?\\UNC\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\.\\NUL", L"\\\\.\\NUL"},
        {L"CON", L"CON"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(std::wstring(row.expected), platform::LongPathForm(row.full))
            << platform::Narrow(row.full);
    }
}

// The system takes the long form as it is, so "/", "." and ".." are resolved
// first, and a relative path is made full against the current folder.
TEST(LongPathForm, PathsAreMadeFullAndResolvedFirst) {
    const std::wstring current = platform::Widen(FullPath("."));
    const std::wstring base = current.ends_with(L"\\") ? current : current + L"\\";
    const struct {
        std::string_view path;
        std::wstring expected;
    } rows[] = {
        {"C:/data/./in/../mob_jp.txt", L"\\\\?\\C:\\data\\mob_jp.txt"},
        {"C:\\data\\in\\..\\..\\mob_jp.txt", L"\\\\?\\C:\\mob_jp.txt"},
        {"//server/share/db/../mob_jp.txt", L"\\\\?\\UNC\\server\\share\\mob_jp.txt"},
        {"\\\\?\\C:\\data\\..\\kept", L"\\\\?\\C:\\data\\..\\kept"},
        {"mob_jp.txt", LongPathFormOf(base + L"mob_jp.txt")},
        {"in/../\xE8\xA1\xA8.txt", LongPathFormOf(base + L"\x8868.txt")},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.expected, platform::SystemPath(row.path)) << row.path;
    }
}

// A program folder longer than MAX_PATH: the buffer grows until the whole
// path fits (the system cuts it short and fills the buffer until then), and
// the long form's prefix is taken off for showing.
const std::wstring& LongProgramPath() {
    static const std::wstring path = [] {
        std::wstring text = L"C:\\";
        while (text.size() < 700) text += L"\x30D5\x30A9\x30EB\x30C0\x30FC\\";
        return text + L"mobconv.exe";
    }();
    return path;
}
std::wstring programPathGiven;
DWORD WINAPI CutShort(HMODULE, LPWSTR into, DWORD size) {
    const std::wstring& path = programPathGiven;
    const DWORD copied = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
    std::copy_n(path.data(), copied, into);
    into[copied] = L'\0';
    if (path.size() >= size) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return copied;
}

TEST(ProgramPathOnWindows, ALongPathIsReadWhole) {
    const std::wstring prefixed = L"\\\\?\\" + LongProgramPath();
    for (const std::wstring& given : {LongProgramPath(), prefixed}) {
        programPathGiven = given;
        platform::FileCalls calls = platform::Calls();
        calls.getModuleFileName = CutShort;
        const platform::FileCalls before = platform::SetFileCalls(calls);
        const std::string path = platform::ProgramPath();
        platform::SetFileCalls(before);
        EXPECT_EQ(platform::Narrow(LongProgramPath()), path);
    }
}

// The program itself in a deep folder of Japanese names (フォルダー名 many
// times over), as deep as a program may be started from (wine refuses past
// MAX_PATH, as CreateProcessW's documentation says): this test program,
// copied there and run again, finds its own path whole and saves and reads
// an output beside itself whose full path is past 300 characters.
constexpr wchar_t kDeepChild[] = L"MOBCONV_TEST_DEEP_PROGRAM";
constexpr std::string_view kLongOutputName =
    "mob_jp_stat_db_with_a_name_long_enough_to_pass_three_hundred_characters.txt";

TEST(ProgramPathOnWindows, AProgramInADeepJapaneseFolderFindsItsPath) {
    std::wstring expected(32768, L'\0');
    const DWORD given =
        ::GetEnvironmentVariableW(kDeepChild, expected.data(), static_cast<DWORD>(expected.size()));
    if (given > 0) {
        expected.resize(given);
        const std::string path = platform::ProgramPath();
        const std::string output = FolderPart(path) + std::string(kLongOutputName);
        bool saved = false;
        try {
            ListOf({"new", "\x95\x5C"}).SaveLines(output);
            TLineList back;
            back.LoadLines(output);
            saved = LinesOf(back) == std::vector<std::string>{"new", "\x95\x5C"} &&
                    platform::Widen(output).size() > 300;
        } catch (...) {
        }
        ::ExitProcess(path == platform::Narrow(expected) && saved ? 0 : 1);
    }
    ScratchDir dir;
    std::string folder = dir.Path();
    for (int level = 0; platform::Widen(folder).size() < 220; ++level) {
        folder += "\\\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80\xE3\x83\xBC\xE5\x90\x8D" +
                  std::to_string(level);
        ASSERT_TRUE(::CreateDirectoryW(platform::SystemPath(folder).c_str(), nullptr)) << folder;
    }
    const std::string program = folder + "\\records_tests.exe";
    ASSERT_LT(platform::Widen(program).size(), std::size_t{MAX_PATH});
    ASSERT_TRUE(::CopyFileW(platform::SystemPath(platform::ProgramPath()).c_str(),
                            platform::SystemPath(program).c_str(), TRUE));
    std::wstring line =
        L"\"" + platform::Widen(program) +
        L"\" --gtest_filter=ProgramPathOnWindows.AProgramInADeepJapaneseFolderFindsItsPath";
    ASSERT_TRUE(::SetEnvironmentVariableW(kDeepChild, platform::Widen(program).c_str()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const bool started =
        ::CreateProcessW(platform::Widen(program).c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                         nullptr, nullptr, &startup, &process) != 0;
    const DWORD startError = ::GetLastError();
    ::SetEnvironmentVariableW(kDeepChild, nullptr);
    ASSERT_TRUE(started) << startError;
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 2;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    EXPECT_EQ(0U, status);
    ::DeleteFileW(platform::SystemPath(program).c_str());
    ::DeleteFileW(platform::SystemPath(folder + "\\" + std::string(kLongOutputName)).c_str());
}

// What a killed save left is removed; the user's files of similar names stay.
TEST(StaleTemporariesOnWindows, OnlyTheSavesOwnNamesAreRemoved) {
    ScratchDir dir;
    const std::string name = "mob_jp.txt";
    const std::string stale =
        text::TemporaryName(name, std::string(text::TemporaryRandomLength(name), 'Q'));
    const std::string earlier = "." + name + ".abc123";
    for (const std::string& file :
         {stale, earlier, name, std::string(".mob_jp.txt.bak"), std::string(".mo~short")}) {
        WriteFile(dir / file, "x");
    }
    const std::string folder =
        text::TemporaryName(name, std::string(text::TemporaryRandomLength(name), 'F'));
    dir.MakeFolder(folder);
    fs::RemoveStaleTemporaries(dir.Path() + "\\", name);
    Names left = dir.Names();
    std::sort(left.begin(), left.end());
    Names kept = {folder, ".mo~short", ".mob_jp.txt.bak", name};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, left);
}

// Ctrl+Break while a save waits to rename (the call table sends it): the
// console handler removes the temporary file and the system ends the process
// as it would have; the old file stays. The save runs in a child, this test
// program again with a console and a process group of its own, so that the
// event reaches no other process. Wine (8.0) sends no console events: there
// the test is skipped.
constexpr wchar_t kBreakChild[] = L"MOBCONV_TEST_BREAK_CHILD";
constexpr DWORD kNoConsole = 77;
constexpr DWORD kNotEnded = 78;

void BreakAtCommit(std::string_view call, const std::string&) {
    if (call != "flushFileBuffers") return;
    if (!::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, ::GetCurrentProcessId())) {
        ::ExitProcess(kNoConsole);
    }
    ::Sleep(10000);
    ::ExitProcess(kNotEnded);
}

TEST(SaveLinesOnWindows, ConsoleBreakRemovesTheTemporaryFile) {
    wchar_t child[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(kBreakChild, child, MAX_PATH) > 0) {
        const test::FaultyFileCalls calls({}, BreakAtCommit);
        ListOf({"new"}).SaveLines(platform::Narrow(child));
        ::ExitProcess(kNotEnded);
    }
    ScratchDir dir;
    const std::string path = dir / "mob_jp.txt";
    WriteFile(path, "old\r\n");
    std::wstring line = L"\"" + platform::Widen(platform::ProgramPath()) +
                        L"\" --gtest_filter=SaveLinesOnWindows.ConsoleBreakRemovesTheTemporaryFile";
    ASSERT_TRUE(::SetEnvironmentVariableW(kBreakChild, platform::Widen(path).c_str()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const bool started =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP,
                         nullptr, nullptr, &startup, &process) != 0;
    ::SetEnvironmentVariableW(kBreakChild, nullptr);
    ASSERT_TRUE(started);
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (status == kNoConsole) GTEST_SKIP() << "no console here to send Ctrl+Break to";
    EXPECT_EQ(static_cast<DWORD>(STATUS_CONTROL_C_EXIT), status);
    EXPECT_BYTES("old\r\n", ReadBytes(path));
    EXPECT_EQ((Names{"mob_jp.txt"}), dir.Names());
}

}  // namespace
}  // namespace mobconv
