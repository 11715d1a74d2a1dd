// The folder lock's system calls through the file seam's call table, made to
// fail: a lock that the system refuses is gone on without (told with the
// system's text where the system says why), and one that stays busy for a
// while is waited for and told once; either way the job's output is written
// and no lock file is left.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "jobs/job_context.h"
#include "jobs/name_list_builder.h"
#include "records/platform/folder_lock.h"
#include "records/platform/system_error.h"
#include "tests/support/file_call_faults.h"
#include "tests/support/files.h"
#include "tests/support/platform.h"
#include "tests/support/rows.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/told_events.h"

namespace mobconv::test {
namespace {

const std::string kLockName(platform::kLockFileName);

// About a second of polls before the wait is told.
constexpr unsigned kBusyTries = 25;

struct Case {
    const char* name;
    std::string_view call;
    long code;
    unsigned times;
    bool waits;           // the wait told
    bool toldWithSystem;  // going on without a lock told with the code's text
};

std::vector<Case> Cases() {
    if (kOnWindows) {
        constexpr long kInvalidFunction = 1;
        constexpr long kAccessDenied = 5;
        constexpr long kSharingViolation = 32;
        constexpr long kLockViolation = 33;
        return {
            {"HeldBySharingForAWhile", "createFile", kSharingViolation, kBusyTries, true, false},
            {"HeldByLockForAWhile", "createFile", kLockViolation, kBusyTries, true, false},
            // The folder may not be written: no word, its saves tell.
            {"AccessDenied", "createFile", kAccessDenied, kEveryTime, false, false},
            {"RefusedOtherwise", "createFile", kInvalidFunction, kEveryTime, false, true},
        };
    }
    return {
        {"HeldForAWhile", "fcntlLock", EAGAIN, kBusyTries, true, false},
        {"HeldForAWhileAsAccess", "fcntlLock", EACCES, kBusyTries, true, false},
        {"NoLocksToBeHad", "fcntlLock", ENOLCK, kEveryTime, false, true},
        {"NoSuchLock", "fcntlLock", EOPNOTSUPP, kEveryTime, false, true},
    };
}

class FolderLockCallsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FolderLockCallsTest, TheJobGoesOnAndTellsWhatHappened) {
    const Case& c = GetParam();
    ScratchDir dir;
    dir.Write("src.txt", "1,ALPHA,Alpha\r\n");
    dir.MakeFolder("app");
    const std::string app = dir / "app" + std::string(kOnWindows ? "\\" : "/");
    ToldEvents events;
    {
        const FaultyFileCalls calls({{c.call, c.code, 0, c.times, kLockName}});
        MakeNameList(dir / "src.txt", app, JobContext(events));
        EXPECT_LE(c.times == kEveryTime ? 1U : c.times, calls.Count(c.call));
    }
    std::vector<std::string> expected;
    if (c.waits) expected.push_back("waiting " + app);
    if (c.toldWithSystem) {
        expected.push_back("no lock 0 " + platform::SystemErrorText(c.code));
    }
    expected.emplace_back("names 1 1");
    EXPECT_EQ(expected, events.told);
    EXPECT_EQ(std::optional<std::string>("ALPHA=Alpha\r\n"), dir.Read("app/mob_jp.txt"));
    EXPECT_EQ(std::vector<std::string>{"mob_jp.txt"}, NamesIn(dir / "app"));
}

INSTANTIATE_TEST_SUITE_P(LockCallFails, FolderLockCallsTest, ::testing::ValuesIn(Cases()),
                         RowName());

}  // namespace
}  // namespace mobconv::test
