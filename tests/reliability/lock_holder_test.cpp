// Who may stall a job by holding its program folder's lock, through each
// front end. A user who may only read the folder cannot: not by the flock on
// the folder that was the lock before, nor on a lock file that a killed job
// left, nor on one of mode 0666 that was planted there, nor by a read lock on
// one that its owner's touch left readable (the job replaces those two).
// A job of ours can, and the job then says that it waits: the command line
// in a line on stderr, the window in its waiting box; and it runs once the
// other job is done.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/form/handlers.h"
#include "app/form/title.h"
#include "job_table.h"
#include "process_support.h"
#include "records/platform/cp932.h"
#include "records/platform/folder_lock.h"
#include "tests/form/fake_view.h"

namespace mobconv::reliability {
namespace {

constexpr char kHolding = 'h';
constexpr char kHoldingOurs = 'H';
constexpr int kNoticeSeconds = 20;
const std::string kLockName(platform::kLockFileName);

enum class Holder {
    ReaderOnFolder,
    ReaderOnLeftLockFile,
    ReaderOnPlantedLockFile,
    ReaderOnReadableLockFile,
    JobOfOurs
};
enum class FrontEnd { Cli, Window };

struct Case {
    std::string name;
    Holder holder;
    FrontEnd frontEnd;
};
void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    const std::pair<const char*, Holder> holders[] = {
        {"ReaderOnFolder", Holder::ReaderOnFolder},
        {"ReaderOnLeftLockFile", Holder::ReaderOnLeftLockFile},
        {"ReaderOnPlantedLockFile", Holder::ReaderOnPlantedLockFile},
        {"ReaderOnReadableLockFile", Holder::ReaderOnReadableLockFile},
        {"JobOfOurs", Holder::JobOfOurs},
    };
    std::vector<Case> cases;
    for (const auto& [name, holder] : holders) {
        cases.push_back({std::string(name) + "_Cli", holder, FrontEnd::Cli});
        cases.push_back({std::string(name) + "_Window", holder, FrontEnd::Window});
    }
    return cases;
}

// In the holder's child: every lock that it can get on the folder and on the
// lock file, by any call, held until the test lets go. Tells the test whether
// it got the folder lock as a job would take it.
void HoldWhatCanBeHeld(const std::string& app) {
    const int dir = ::open(app.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) ::flock(dir, LOCK_EX | LOCK_NB);
    const std::string lockFile = app + kLockName;
    int file = ::open(lockFile.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) file = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file >= 0) {
        ::flock(file, LOCK_EX | LOCK_NB);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(file, F_OFD_SETLK, &lock) != 0) {
            lock.l_type = F_RDLCK;
            ::fcntl(file, F_OFD_SETLK, &lock);
        }
    }
    const platform::FolderLock ours(app, NoJobEvents());
    Notify(ours.Held() ? kHoldingOurs : kHolding);
    StopHere();
}

class LockHolderTest : public ::testing::TestWithParam<Case> {};

TEST_P(LockHolderTest, OnlyAJobOfOursMakesTheJobWait) {
    const Case& c = GetParam();
    const bool reader = c.holder != Holder::JobOfOurs;
    if (reader && ::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
    const JobKind& names = JobKinds().front();
    const GoodRun good = RunGood(names, 0);

    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());
    const std::string lockFile = layout.app + kLockName;
    if (reader && c.holder != Holder::ReaderOnFolder) {
        // Left: as a killed job of root's leaves it. Planted: a file that
        // everyone may write, of the user who may only read the folder.
        // Readable: root's, as a touch under umask 022 makes it.
        const bool planted = c.holder == Holder::ReaderOnPlantedLockFile;
        const bool readable = c.holder == Holder::ReaderOnReadableLockFile;
        WriteFile(lockFile, "");
        ASSERT_EQ(0, ::chmod(lockFile.c_str(), planted ? 0666 : readable ? 0644 : 0600));
        if (planted) {
            ASSERT_EQ(0, ::chown(lockFile.c_str(), 65534, 65534));
        }
    }
    JobChild holder(
        reader ? std::function<void()>(BecomeUnprivileged) : [] {},
        [&] {
            HoldWhatCanBeHeld(layout.app);
            return std::string();
        });
    ASSERT_TRUE(holder.WaitForNotice(reader ? kHolding : kHoldingOurs, kNoticeSeconds))
        << "the holder did not get what it should";

    const std::string waitingText =
        "フォルダ \"" + layout.app + "\" では別の処理が実行中です。終わるのを待っています。";
    if (c.frontEnd == FrontEnd::Cli) {
        ProgramRun run(MOBCONV_CLI_PATH, {"names", "in/stat.txt", "--dir", "app"}, scratch.Path(),
                       TestEnvironment());
        if (!reader) {
            EXPECT_EQ("mobconv-cli: waiting for another job in " + layout.app + " to finish",
                      run.ReadErrorLine());
            holder.Continue();
        }
        const ProgramEnd end = run.Finish();
        EXPECT_EQ(0, end.status) << end.err;
        EXPECT_EQ(platform::Cp932ToUtf8(good.message) + "\n", end.out);
        EXPECT_EQ("mobconv-cli: records read: 6, names written: 6\n", end.err);
    } else {
        test::FakeView view;
        form::SetApplicationTitle("Lock_holder_test");
        form::TForm1 form(view, [&] { return layout.app + "mobconv"; });
        form.Run(form::Handler::FormShow);
        view.texts[form::Control::mob_jp] = layout.in + "stat.txt";
        view.whileWaiting = [&](int asked) {
            if (asked == 1) holder.Continue();
            return false;
        };
        form.Run(form::Handler::Button1Click);
        EXPECT_TRUE(view.failures.empty()) << view.failures.front().text;
        ASSERT_EQ(1U, view.information.size());
        EXPECT_EQ(platform::Cp932ToUtf8(good.message), view.information[0].text);
        if (reader) {
            EXPECT_TRUE(view.waiting.empty());
        } else {
            ASSERT_EQ(1U, view.waiting.size());
            EXPECT_EQ(waitingText, view.waiting[0].text);
            EXPECT_EQ(1, view.waitingHidden);
        }
    }
    // The job's file written, and no lock file left (a planted one replaced).
    EXPECT_FILES(good.folder, Snapshot(layout.app));
}

INSTANTIATE_TEST_SUITE_P(EveryHolder, LockHolderTest, ::testing::ValuesIn(AllCases()), RowName());

}  // namespace
}  // namespace mobconv::reliability
