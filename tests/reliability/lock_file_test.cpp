// What a job does with what it finds at its lock file's name, as a second
// user (nobody, or nobody in a made group) beside root: a hard link to
// another file, a file that a killed job of another user left, one that its
// owner's touch made readable, one in a folder whose group the job cannot
// give. The file found is never changed; it is replaced where the folder
// allows, else the job goes on without the lock and says why; a job never
// tries again without sleeping and without an end; and an ending signal at
// any moment of taking the lock leaves no file of the job's own. Run as
// root; skipped otherwise, since only root can be two users.
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "job_table.h"
#include "process_support.h"
#include "records/platform/folder_lock.h"
#include "tests/support/file_call_faults.h"

namespace mobconv::reliability {
namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 4243;  // a user with no process here
constexpr gid_t kMadeGroup = 4242;  // a group that nobody is not in, unless given
constexpr char kWaitingNotice = 'W';
const std::string kLockName(platform::kLockFileName);

char NoticeOf(platform::NoLockReason reason) {
    using Reason = platform::NoLockReason;
    switch (reason) {
        case Reason::kSystemError:
            return 'S';
        case Reason::kSymbolicLink:
            return 'L';
        case Reason::kCannotNarrow:
            return 'N';
        case Reason::kCannotReplace:
            return 'R';
        case Reason::kKeptChanging:
            return 'K';
    }
    return '?';
}

enum class Runner { kRootUser, kNobodyUser, kNobodyInMadeGroup };
enum class Found { kHardLink, kFile };

struct Owned {
    mode_t mode;
    uid_t owner;
    gid_t group;
};

struct Case {
    std::string name;
    Owned folder;
    Found found;
    Owned file;  // the file at the name (a hard link's file: kept beside the folder)
    Runner runner;
    bool groupRefused = false;  // the system refuses the job the folder's group
    std::string told;           // the notices, one letter each
    bool passedOver = false;    // the found file still at the name afterwards
};
void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    return {
        // Root's job in a shared folder: the link replaced, its file kept.
        {"HardLinkInSharedFolder_Root",
         {01777, kRoot, kRoot},
         Found::kHardLink,
         {0660, kRoot, kMadeGroup},
         Runner::kRootUser,
         false,
         "",
         false},
        // Another user may not replace root's link in a sticky folder.
        {"HardLinkInSharedFolder_OtherUser",
         {01777, kRoot, kRoot},
         Found::kHardLink,
         {0666, kRoot, kMadeGroup},
         Runner::kNobodyUser,
         false,
         "R",
         true},
        // A killed job of root's left one that the folder's owner cannot
        // open: no job holds it, and the owner replaces it.
        {"LeftByRootsJob_FolderOwner",
         {0755, kNobody, kNobody},
         Found::kFile,
         {0600, kRoot, kRoot},
         Runner::kNobodyUser,
         false,
         "",
         false},
        // Another user's file in a sticky folder: passed over, and said so.
        {"LeftByAnotherInStickyFolder",
         {01777, kRoot, kRoot},
         Found::kFile,
         {0600, kOtherUser, kOtherUser},
         Runner::kNobodyUser,
         false,
         "R",
         true},
        // An owner's touch under umask 022: anyone could open it to read.
        {"ReadableTouchedByOwner",
         {0755, kRoot, kRoot},
         Found::kFile,
         {0644, kRoot, kRoot},
         Runner::kRootUser,
         false,
         "",
         false},
        // The folder's owner is not in the folder's group: its lock file
        // keeps no group bits, and is not found wider than the folder (it
        // was, and replaced again for ever without a pause). Left by a
        // member's job, which the owner cannot open; or a file open to all.
        {"OwnerNotInFolderGroup_LeftByMember",
         {0770, kNobody, kMadeGroup},
         Found::kFile,
         {0660, kOtherUser, kMadeGroup},
         Runner::kNobodyUser,
         false,
         "",
         false},
        {"OwnerNotInFolderGroup_OpenToAll",
         {0770, kNobody, kMadeGroup},
         Found::kFile,
         {0666, kRoot, kMadeGroup},
         Runner::kNobodyUser,
         false,
         "",
         false},
        // The folder's group cannot be given: no lock file narrow enough.
        {"FolderGroupRefused",
         {0770, kRoot, kMadeGroup},
         Found::kFile,
         {0666, kRoot, kMadeGroup},
         Runner::kNobodyInMadeGroup,
         true,
         "N",
         true},
    };
}

void Become(Runner runner) {
    if (runner == Runner::kRootUser) return;
    const gid_t groups[] = {kMadeGroup};
    const std::size_t count = runner == Runner::kNobodyInMadeGroup ? 1 : 0;
    if (::setgroups(count, groups) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        throw Skip{"cannot become nobody"};
    }
}

// The lock's events in the child: the reasons for no lock as letters, and
// the wait told to the parent.
class LockNotices final : public JobEvents {
  public:
    void NoFolderLock(const std::string&, platform::NoLockReason reason,
                      const std::string&) override {
        told += NoticeOf(reason);
    }
    void WaitingForFolder(const std::string&) override { Notify(kWaitingNotice); }

    std::string told;
};

void SetOwned(const std::string& path, const Owned& owned) {
    ASSERT_EQ(0, ::chown(path.c_str(), owned.owner, owned.group));
    ASSERT_EQ(0, ::chmod(path.c_str(), owned.mode));
}

struct stat StatOf(const std::string& path) {
    struct stat into {};
    EXPECT_EQ(0, ::lstat(path.c_str(), &into)) << path;
    return into;
}

class LockFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(LockFileTest, FoundFileIsReplacedOrPassedOverNeverChanged) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
    const Case& c = GetParam();
    const JobKind& names = JobKinds().front();
    const GoodRun good = RunGood(names, 0);

    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    const std::string lockFile = layout.app + kLockName;
    const std::string found = c.found == Found::kHardLink ? scratch.Path() + "/linked" : lockFile;
    WriteFile(found, "");
    SetOwned(found, c.file);
    if (c.found == Found::kHardLink) {
        ASSERT_EQ(0, ::link(found.c_str(), lockFile.c_str()));
    }
    SetOwned(layout.app, c.folder);
    const struct stat before = StatOf(found);

    std::unique_ptr<test::FaultyFileCalls> calls;
    JobChild child(
        [&] {
            Become(c.runner);
            if (c.groupRefused) {
                calls = std::make_unique<test::FaultyFileCalls>(
                    std::vector<test::CallFault>{{"fchown", EPERM, 0, test::kEveryTime}});
            }
        },
        [&] {
            LockNotices notices;
            names.run(layout, JobContext(notices));
            return notices.told;
        });
    const Outcome outcome = child.Wait();
    if (outcome.failure == "skip") GTEST_SKIP() << outcome.message;
    EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
    EXPECT_EQ(c.told, outcome.message);

    // The file found: its mode, owner and group as they were, and still at
    // the name when passed over; else replaced, and the job's own removed as
    // it let go. Nothing else of the lock's left.
    Files expected{{"mob_jp.txt", good.outputs.at("mob_jp.txt")}};
    if (c.passedOver) expected[kLockName] = "";
    if (c.passedOver || c.found == Found::kHardLink) {
        const struct stat after = StatOf(c.passedOver ? lockFile : found);
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mode, after.st_mode);
        EXPECT_EQ(before.st_uid, after.st_uid);
        EXPECT_EQ(before.st_gid, after.st_gid);
        EXPECT_EQ(c.passedOver ? 2U : 1U,
                  static_cast<unsigned>(after.st_nlink) + (c.found == Found::kFile ? 1U : 0U));
    }
    EXPECT_FILES(expected, Snapshot(layout.app));
}

INSTANTIATE_TEST_SUITE_P(EveryFind, LockFileTest, ::testing::ValuesIn(AllCases()), RowName());

// A job of another user that holds the lock on a file that the running user
// may not open (root's, in a folder of nobody's) is waited for, not replaced.
TEST(LockFileOfAnother, HeldIsWaitedFor) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
    const JobKind& names = JobKinds().front();
    const GoodRun good = RunGood(names, 0);
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    SetOwned(layout.app, {0755, kNobody, kNobody});

    constexpr char kHolding = 'h';
    JobChild holder([] {},
                    [&] {
                        const platform::FolderLock lock(layout.app, NoJobEvents());
                        Notify(lock.Held() ? kHolding : '-');
                        StopHere();
                        return std::string();
                    });
    ASSERT_TRUE(holder.WaitForNotice(kHolding, 20));
    ASSERT_EQ(0600U, StatOf(layout.app + kLockName).st_mode & 07777);
    JobChild job([] { Become(Runner::kNobodyUser); },
                 [&] {
                     LockNotices notices;
                     names.run(layout, JobContext(notices));
                     return notices.told;
                 });
    EXPECT_TRUE(job.WaitForNotice(kWaitingNotice, 20)) << "the job did not wait";
    ASSERT_TRUE(holder.WaitStopped());
    holder.Continue();
    const Outcome outcome = job.Wait();
    EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
    EXPECT_EQ("", outcome.message);
    EXPECT_FILES((Files{{"mob_jp.txt", good.outputs.at("mob_jp.txt")}}), Snapshot(layout.app));
}

// An ending signal while the job makes its lock file (at the temporary
// file's making, at its mode given) or holds it: no file of the lock left.
TEST(LockFileSignal, LeavesNoFileOfTheLock) {
    const JobKind& names = JobKinds().front();
    for (const std::string_view call : {"openat", "fchmod"}) {
        SCOPED_TRACE(call);
        ScratchDir scratch;
        const Layout layout = MakeLayout(scratch);
        WriteInputs(layout, 0);
        // World-writable, so that the lock file's mode is given.
        ASSERT_EQ(0, ::chmod(layout.app.c_str(), 0777));
        std::unique_ptr<test::FaultyFileCalls> calls;
        JobChild child(
            [&] {
                calls = std::make_unique<test::FaultyFileCalls>(
                    std::vector<test::CallFault>{},
                    [call](std::string_view made, const std::string& path) {
                        if (made == call && (path.empty() || path.find(kLockName) != path.npos)) {
                            ::kill(::getpid(), SIGTERM);
                        }
                    });
            },
            [&] {
                names.run(layout);
                return std::string();
            });
        EXPECT_EQ("signal 15", child.Wait().failure);
        EXPECT_FILES(Files{}, Snapshot(layout.app));
    }
}

}  // namespace
}  // namespace mobconv::reliability
