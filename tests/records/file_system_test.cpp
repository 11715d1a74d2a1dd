// Reading and writing line lists as files: what a failure raises and says,
// and that a failed save never harms the file it was to replace.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "records/core_texts.h"
#include "records/errors.h"
#include "records/line_list.h"
#include "records/platform/cp932.h"
#include "tests/support/bytes.h"
#include "tests/support/expected_texts.h"
#include "tests/support/line_lists.h"
#include "tests/support/scratch_dir.h"

namespace mobconv {
namespace {

using test::LinesOf;
using test::ListOf;
using test::NamesIn;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteFile;
using Names = std::vector<std::string>;

// Checked at compile time. The positive lines let a handler for a base class catch the derived
// failures. The negative ones keep the branches apart: a handler for EFileStreamError takes open
// and create failures but not EWriteError, which reaches EStreamError through EFilerError instead.
static_assert(std::is_base_of_v<Exception, EStringListError>);
static_assert(std::is_base_of_v<Exception, EStreamError>);
static_assert(std::is_base_of_v<EStreamError, EFileStreamError>);
static_assert(std::is_base_of_v<EFileStreamError, EFOpenError>);
static_assert(std::is_base_of_v<EFileStreamError, EFCreateError>);
static_assert(std::is_base_of_v<EStreamError, EFilerError>);
static_assert(std::is_base_of_v<EFilerError, EWriteError>);
static_assert(!std::is_base_of_v<EStreamError, EStringListError>);
static_assert(!std::is_base_of_v<EFileStreamError, EWriteError>);
static_assert(!std::is_base_of_v<EFilerError, EFOpenError>);
static_assert(!std::is_base_of_v<EFOpenError, EFCreateError>);

constexpr std::string_view kFilePrefix = test::kFileTextPrefix;
constexpr std::string_view kOpenSuffix = test::kFileOpenSuffix;
constexpr std::string_view kCreateSuffix = test::kFileCreateSuffix;

// The path comes in as UTF-8, as the file calls take it, and is converted because messages hold
// CP932 bytes. The system text is passed on as it is.
std::string OpenMessage(const std::string& fullPath, std::string_view systemText) {
    return test::FileOpenText(platform::Utf8ToCp932(fullPath), systemText);
}
std::string CreateMessage(const std::string& fullPath, std::string_view systemText) {
    return test::FileCreateText(platform::Utf8ToCp932(fullPath), systemText);
}

// What a child process reports through its exit code.
enum Outcome : int {
    // The values double as exit codes, so they must stay within 0 to 255; negative results of
    // RunInChild are then free for signals and for its own failures.
    kAsExpected = 0,
    kNoFailure = 1,
    kOtherFailure = 2,
    kWrongMessage = 3,
    kListChanged = 4,
};

// Runs `body` in a forked child, so that resource limits and a possible
// block stay there; a child that blocks is ended by an alarm. Gives the exit
// code, or minus the signal that ended the child.
int RunInChild(const std::function<int()>& body) {
    // The child works on a copy of the parent's memory. Whatever `body` changes there, a list or a
    // gtest failure record, is lost to the parent, so a body has to report through its return
    // value.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);
        // Holds when `body` throws, since the assignment below is then never reached. The child
        // leaves by _exit, which runs no destructors, so it cannot tear down the ScratchDir that
        // the parent still uses.
        int code = kOtherFailure;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    // -1000 lies outside the range of negated signal numbers, so a failed fork or wait is not
    // mistaken for a child ended by a signal.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1000;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

// Restores the current folder at the end of a test.
class CurrentFolder {
  public:
    // The old folder is read in the initializer, before the body switches. Tests declare this
    // object after their ScratchDir, so it is destroyed first and the process has left the scratch
    // folder by the time that object's destructor runs.
    explicit CurrentFolder(const std::string& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(saved_); }
    // A copy would switch folders a second time when it is destroyed.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::filesystem::path saved_;
};

// Put into a list before a load that must fail. Finding the same two lines afterwards shows that
// the load neither cleared the list nor filled it in part.
const std::vector<std::string> kEarlierLines = {"earlier", "lines"};

TEST(LoadLines, MissingFileThrowsEFOpenErrorWithTheFullPath) {
    ScratchDir dir;
    // 表.txt: a UTF-8 name, written as 0x95 0x5C in the message.
    const std::string path = dir / "\xE8\xA1\xA8.txt";
    TLineList list = ListOf(kEarlierLines);
    try {
        list.LoadLines(path);
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        // The file name is spelled out in CP932 bytes instead of being converted here, so the
        // conversion inside the message is tested too. Its second byte, 0x5C, is also the code of
        // a backslash and must come through unchanged; \x22 is the closing quote.
        const std::string expected = std::string(kFilePrefix) + platform::Utf8ToCp932(dir.Path()) +
                                     "/\x95\x5C.txt\x22. No such file or directory" +
                                     std::string(kOpenSuffix);
        EXPECT_BYTES(expected, e.Message());
    }
    EXPECT_LINES(kEarlierLines, LinesOf(list));
    // The whole hierarchy catches it.
    EXPECT_THROW(list.LoadLines(path), EFileStreamError);
    EXPECT_THROW(list.LoadLines(path), EStreamError);
    EXPECT_THROW(list.LoadLines(path), Exception);
    EXPECT_THROW(list.LoadLines(path), std::exception);
    EXPECT_LINES(kEarlierLines, LinesOf(list));
}

TEST(LoadLines, RelativeNameIsExpandedAgainstTheCurrentFolder) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "sub");
    const CurrentFolder inside(dir.Path());
    TLineList list = ListOf(kEarlierLines);
    try {
        // The folder "sub" exists, so only the file is missing. The expected message keeps
        // "sub/..": the name is put behind the current folder, not shortened.
        list.LoadLines("sub/../missing.txt");
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        // Asked of the system instead of taken from dir.Path(), because the two can differ in
        // spelling when a symbolic link leads to the scratch folder.
        const std::string cwd = std::filesystem::current_path().string();
        EXPECT_BYTES(OpenMessage(cwd + "/sub/../missing.txt", "No such file or directory"),
                     e.Message());
    }
    EXPECT_LINES(kEarlierLines, LinesOf(list));
}

// A folder, a FIFO without a writer, a device that never ends: refused at
// once, never read or waited on.
TEST(LoadLines, RefusesWhatIsNotARegularFile) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(0, ::mkfifo((dir / "fifo").c_str(), 0600));
    for (const std::string& path : {dir / "folder", dir / "fifo", std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // Opening a FIFO for reading can block until a writer comes, and /dev/zero has no end, so
        // a wrong load would hang here. The child's alarm turns that into a negative code.
        const int code = RunInChild([&] {
            TLineList list = ListOf(kEarlierLines);
            try {
                list.LoadLines(path);
                return kNoFailure;
            } catch (const EFOpenError& e) {
                const std::string& m = e.Message();
                const std::string head =
                    std::string(kFilePrefix) + platform::Utf8ToCp932(path) + "\x22. ";
                const std::string tail = std::string(kOpenSuffix);
                // The reason between head and tail is left open, but it must have at least one
                // byte, hence <=. The size test also has to come first: it keeps m.size() -
                // tail.size() from wrapping below zero.
                if (m.size() <= head.size() + tail.size() || m.compare(0, head.size(), head) != 0 ||
                    m.compare(m.size() - tail.size(), tail.size(), tail) != 0) {
                    return kWrongMessage;
                }
            } catch (...) {
                return kOtherFailure;
            }
            return LinesOf(list) == kEarlierLines ? kAsExpected : kListChanged;
        });
        EXPECT_EQ(kAsExpected, code) << "(a negative code is the signal that ended the child; "
                                     << -SIGALRM << " means it blocked)";
    }
}

TEST(LoadLines, EmptyNameThrowsEFOpenError) {
    ScratchDir dir;
    const CurrentFolder inside(dir.Path());
    TLineList list = ListOf(kEarlierLines);
    try {
        list.LoadLines("");
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        // Only the start is compared: an empty name is expanded to something that begins with the
        // current folder, and what follows is not fixed here.
        const std::string head = std::string(kFilePrefix) +
                                 platform::Utf8ToCp932(std::filesystem::current_path().string());
        EXPECT_BYTES(head, std::string_view(e.Message()).substr(0, head.size()));
    }
    EXPECT_LINES(kEarlierLines, LinesOf(list));
}

// Files of /proc report the size 0 and still have content: the read goes on
// to the end of the file, not to the size the system gave beforehand.
TEST(LoadLines, ReadsPastTheReportedSize) {
    struct stat st {};
    // The test means something only where the reported size really is 0, so it checks that first
    // and is skipped elsewhere.
    if (::stat("/proc/self/status", &st) != 0 || st.st_size != 0) {
        GTEST_SKIP() << "no /proc file of reported size 0 here";
    }
    TLineList list;
    list.LoadLines("/proc/self/status");
    // Fatal on failure, so that LineAt(0) is not asked of an empty list.
    ASSERT_GT(list.LineCount(), 5);
    EXPECT_BYTES("Name:", list.LineAt(0).substr(0, 5));
}

// A sparse file of 1.5 GiB: its text ends at its first byte, a NUL, so none
// of it is held, even where the process may take far less memory.
TEST(LoadLines, SparseFileOfZerosIsAnEmptyText) {
    ScratchDir dir;
    const std::string path = dir / "huge.txt";
    {
        WriteFile(path, "");
        std::error_code ec;
        // 3 << 29 is 1,610,612,736, too large for a 32-bit int, hence the wider type.
        std::filesystem::resize_file(path, std::uintmax_t{3} << 29, ec);  // 1.5 GiB, sparse
        if (ec) GTEST_SKIP() << "cannot make a sparse file here: " << ec.message();
        struct stat st {};
        // st_blocks counts units of 512 bytes, so 2048 is 1 MiB. More than that means the zeros
        // were really stored.
        if (::stat(path.c_str(), &st) != 0 || st.st_blocks > 2048) {
            GTEST_SKIP() << "no sparse files on this file system";
        }
    }
    const int code = RunInChild([&] {
#ifndef __SANITIZE_ADDRESS__
        // 512 MiB is a third of the file, so a load that held the whole content would fail to get
        // its memory and end as kOtherFailure. The limit is left out under the address sanitizer,
        // which reserves far more address space than this.
        constexpr rlim_t kLimit = rlim_t{512} << 20;
        const rlimit limit{kLimit, kLimit};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return kOtherFailure;
#endif
        TLineList list = ListOf(kEarlierLines);
        try {
            list.LoadLines(path);
        } catch (...) {
            return kOtherFailure;
        }
        // The list started with two lines, so a count of 0 shows that the load succeeded and
        // replaced them.
        return list.LineCount() == 0 ? kAsExpected : kListChanged;
    });
    EXPECT_EQ(kAsExpected, code);
}

#ifndef __SANITIZE_ADDRESS__
// How much more address space the process has now than when it started.
std::uint64_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The value is the whole virtual size at this moment, given in kB. stoull skips the blanks
        // after the seven characters of "VmSize:" and stops before the unit; the shift makes
        // bytes, so 5000 becomes 5,120,000.
        if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) << 10;
    }
    // Stands for "not known"; the caller gives up on it instead of setting a limit that is too
    // low.
    return 0;
}

// A file of real text larger than the memory the process may take: an open
// failure, the list unchanged, no crash. (The sanitizer's allocator ends the
// process on such a limit by design, so this runs in the plain build only.)
TEST(LoadLines, FileTooLargeForMemoryThrowsEFOpenError) {
    ScratchDir dir;
    const std::string path = dir / "large.txt";
    WriteFile(path, std::string(std::size_t{80} << 20, 'a'));  // 80 MiB, one line
    const int code = RunInChild([&] {
        const std::uint64_t inUse = AddressSpaceInUse();
        if (inUse == 0) return kOtherFailure;
        // The cap is relative to what the child already uses, since a fixed one could lie below
        // that. 48 MiB of room cannot hold the 80 MiB of text, yet leaves enough for the message
        // and the comparison.
        const rlim_t cap = static_cast<rlim_t>(inUse + (std::uint64_t{48} << 20));
        const rlimit limit{cap, cap};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return kOtherFailure;
        TLineList list = ListOf(kEarlierLines);
        try {
            list.LoadLines(path);
            return kNoFailure;
        } catch (const EFOpenError& e) {
            const std::string head =
                std::string(kFilePrefix) + platform::Utf8ToCp932(path) + "\x22. ";
            if (e.Message().compare(0, head.size(), head) != 0) return kWrongMessage;
        } catch (...) {
            return kOtherFailure;
        }
        return LinesOf(list) == kEarlierLines ? kAsExpected : kListChanged;
    });
    EXPECT_EQ(kAsExpected, code);
}
#endif

TEST(SaveLines, LineAndEmptyLine) {
    ScratchDir dir;
    ListOf({"a", ""}).SaveLines(dir / "out.txt");
    // The last line and the empty one get their CR LF too, so two lines give exactly two line
    // ends.
    EXPECT_BYTES("a\r\n\r\n", ReadBytes(dir / "out.txt"));
}

TEST(SaveLines, EmptyListReplacesEarlierContentWithNothing) {
    ScratchDir dir;
    WriteFile(dir / "out.txt", "earlier\r\ncontent\r\n");
    TLineList().SaveLines(dir / "out.txt");
    EXPECT_BYTES("", ReadBytes(dir / "out.txt"));
    // The folder is listed as well, because a leftover temporary file would not show in the
    // content.
    EXPECT_EQ(Names{"out.txt"}, dir.Names());
}

TEST(SaveLines, WhatIsSavedLoadsBack) {
    ScratchDir dir;
    // Chosen to catch a load or save that alters text: two-byte characters whose second byte is an
    // ASCII letter or a backslash, an empty line, quotes with a comma, and a lone blank that
    // trimming would remove.
    const std::vector<std::string> lines = {"\x83u\x83\x8D\x83u", "", "1,\"a b\",\x95\x5C", " "};
    ListOf(lines).SaveLines(dir / "out.txt");
    TLineList loaded;
    loaded.LoadLines(dir / "out.txt");
    EXPECT_LINES(lines, LinesOf(loaded));
}

struct ShortWriteCase {
    const char* name;
    bool earlierFile;
    int lineCount;  // lines of 99 bytes and CR LF, far beyond the size limit
};

// Below and beyond the replacer's write buffer, so that the write fails both
// while the lines are written and when the last bytes are flushed.
const ShortWriteCase kShortWriteCases[] = {
    {"FailsWhileWriting", true, 30000},
    {"FailsOnTheLastFlush", true, 2000},
    {"NoEarlierFile", false, 30000},
};

TEST(SaveLines, FailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
    // A line takes 101 bytes with its CR LF, so 2000 lines make 202,000 bytes and 30,000 make
    // 3,030,000, both well past this limit of 65,536.
    constexpr rlim_t kLimit = 64 * 1024;
    for (const ShortWriteCase& c : kShortWriteCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir / "out.txt";
        const std::string earlier = "earlier\r\n\x83u\x83\x8D\x83u\r\n";
        if (c.earlierFile) WriteFile(path, earlier);
        TLineList big;
        for (int i = 0; i < c.lineCount; ++i) big.AppendLine(std::string(99, 'x'));

        // Passing the file size limit raises SIGXFSZ, which would end the child. With the signal
        // ignored, the write call fails with an error instead, and SaveLines can report it.
        const int code = RunInChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kLimit, kLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kOtherFailure;
            try {
                big.SaveLines(path);
                return kNoFailure;
            } catch (const EWriteError& e) {
                // Unlike the open and create failures, this text is fixed and names no path.
                return e.Message() == texts::kStreamWriteError ? kAsExpected : kWrongMessage;
            } catch (...) {
                return kOtherFailure;
            }
        });
        EXPECT_EQ(kAsExpected, code);
        if (c.earlierFile) {
            EXPECT_BYTES(earlier, ReadBytes(path));
            EXPECT_EQ(Names{"out.txt"}, dir.Names());
        } else {
            // Neither a temporary file nor a partly written out.txt may remain.
            EXPECT_EQ(Names{}, dir.Names());
        }
    }
}

TEST(SaveLines, RelativeNameInTheCurrentFolder) {
    ScratchDir dir;
    const CurrentFolder inside(dir.Path());
    WriteFile("out.txt", "earlier\r\n");
    ListOf({"a"}).SaveLines("out.txt");
    // Read back by its full path, to prove that the bare name was saved in the scratch folder.
    EXPECT_BYTES("a\r\n", ReadBytes(dir / "out.txt"));
    EXPECT_EQ(Names{"out.txt"}, dir.Names());
}

TEST(SaveLines, EmptyNameThrowsEFCreateErrorAndLeavesNothing) {
    ScratchDir dir;
    const CurrentFolder inside(dir.Path());
    EXPECT_THROW(ListOf({"a"}).SaveLines(""), EFCreateError);
    EXPECT_EQ(Names{}, dir.Names());
}

TEST(SaveLines, NameTakenByAFolderThrowsEFCreateError) {
    ScratchDir dir;
    const std::string path = dir / "out.txt";
    std::filesystem::create_directory(path);
    // The inner file would reveal a save that cleared or replaced the folder to make way for its
    // output.
    WriteFile(dir / "out.txt/inner.txt", "inner");
    try {
        ListOf({"a"}).SaveLines(path);
        ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
        const std::string& m = e.Message();
        const std::string head = std::string(kFilePrefix) + platform::Utf8ToCp932(path) + "\x22. ";
        const std::string tail = std::string(kCreateSuffix);
        // Fatal on failure, because the subtraction below would wrap on a message shorter than the
        // tail.
        ASSERT_GT(m.size(), head.size() + tail.size()) << test::Hex(m);
        EXPECT_BYTES(head, std::string_view(m).substr(0, head.size()));
        EXPECT_BYTES(tail, std::string_view(m).substr(m.size() - tail.size()));
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(Names{"inner.txt"}, NamesIn(path));
    EXPECT_BYTES("inner", ReadBytes(dir / "out.txt/inner.txt"));
    EXPECT_EQ(Names{"out.txt"}, dir.Names());
}

TEST(SaveLines, MissingFolderThrowsEFCreateError) {
    ScratchDir dir;
    const std::string path = dir / "missing/out.txt";
    try {
        ListOf({"a"}).SaveLines(path);
        ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
        // The message names the file the caller asked for, not a temporary one beside it.
        EXPECT_BYTES(CreateMessage(path, "No such file or directory"), e.Message());
    }
    EXPECT_EQ(Names{}, dir.Names());
}

// Renaming over a FIFO would drop it; writing into it would block.
TEST(SaveLines, NameTakenByAFifoThrowsEFCreateError) {
    ScratchDir dir;
    const std::string path = dir / "fifo";
    ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    const int code = RunInChild([&] {
        try {
            ListOf({"a"}).SaveLines(path);
            return kNoFailure;
        } catch (const EFCreateError&) {
            return kAsExpected;
        } catch (...) {
            return kOtherFailure;
        }
    });
    EXPECT_EQ(kAsExpected, code);
    struct stat st {};
    // lstat looks at the name itself, so a regular file put in the place of the FIFO would be
    // seen.
    ASSERT_EQ(0, ::lstat(path.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Names{"fifo"}, dir.Names());
}

struct LinkCase {
    const char* name;
    bool absolute;  // the link holds an absolute path, else one relative to its folder
};

const LinkCase kLinkCases[] = {{"RelativeLink", false}, {"AbsoluteLink", true}};

TEST(SaveLines, ThroughASymlinkReplacesItsTargetAndKeepsTheLink) {
    for (const LinkCase& c : kLinkCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::filesystem::create_directory(dir / "real");
        const std::string target = dir / "real/data.txt";
        WriteFile(target, "earlier\r\n");
        // The relative text counts from the link's own folder. The test does not change into the
        // scratch folder, so a save that resolved it against the current folder would miss the
        // target.
        const std::string linkText = c.absolute ? target : "real/data.txt";
        const std::string link = dir / "link.txt";
        std::filesystem::create_symlink(linkText, link);

        ListOf({"new"}).SaveLines(link);

        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(linkText, std::filesystem::read_symlink(link).string());
        EXPECT_BYTES("new\r\n", ReadBytes(target));
        EXPECT_EQ((Names{"link.txt", "real"}), dir.Names());
        // Both folders are listed, as a temporary file could be left beside the link or beside its
        // target.
        EXPECT_EQ(Names{"data.txt"}, NamesIn(dir / "real"));
    }
}

TEST(SaveLines, KeepsTheModeOfAnExistingFile) {
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}}) {
        SCOPED_TRACE(mode);
        ScratchDir dir;
        const std::string path = dir / "out.txt";
        WriteFile(path, "earlier");
        // The mode is set by chmod because the umask does not apply to it, unlike a mode given on
        // creation.
        ASSERT_EQ(0, ::chmod(path.c_str(), mode));
        ListOf({"a"}).SaveLines(path);
        struct stat st {};
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
        EXPECT_EQ(mode, st.st_mode & 07777);
        EXPECT_BYTES("a\r\n", ReadBytes(path));
    }
}

TEST(SaveLines, NewFileGetsTheUsualModeUnderTheUmask) {
    ScratchDir dir;
    // The umask belongs to the whole process, so the earlier one is put back right after the save.
    // A new file's usual 0666 without the bits of 027 gives the 0640 expected below.
    const mode_t mask = ::umask(027);
    ListOf({"a"}).SaveLines(dir / "out.txt");
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(0, ::stat((dir / "out.txt").c_str(), &st));
    EXPECT_EQ(mode_t{0640}, st.st_mode & 07777);
}

}  // namespace
}  // namespace mobconv
