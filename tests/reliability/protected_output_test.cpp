// Every output name of every job in a state that must stop the save, or that
// the save must see through: a file the running user may not write (mode
// 0444, another owner, the immutable attribute), a link that may not be
// followed (planted by another user in a sticky shared folder, a loop), and
// links that may (elsewhere, dangling, the user's own or the folder owner's in
// a sticky folder). A refused save changes nothing but the outputs finished
// before it; a followed link is kept and its target replaced.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "job_table.h"

namespace mobconv::reliability {
namespace {

constexpr uid_t kNobody = 65534;

enum class State {
    ReadOnly,
    OtherOwner,
    Immutable,
    LinkElsewhere,
    DanglingLink,
    OwnLinkInStickyFolder,
    FolderOwnersLinkInStickyFolder,
    PlantedLinkInStickyFolder,
    LinkLoop,
};

struct StateRow {
    State state;
    std::string_view name;
    int error;          // the create failure's errno, 0 when the save goes through
    bool unprivileged;  // run as nobody where the tests run as root
    bool rootOnly;      // gives a file to another user
};

constexpr StateRow kStates[] = {
    {State::ReadOnly, "ReadOnly", EACCES, true, false},
    {State::OtherOwner, "OtherOwner", EACCES, true, true},
    {State::Immutable, "Immutable", EPERM, false, false},
    {State::LinkElsewhere, "LinkElsewhere", 0, false, false},
    {State::DanglingLink, "DanglingLink", 0, false, false},
    {State::OwnLinkInStickyFolder, "OwnLinkInStickyFolder", 0, false, false},
    {State::FolderOwnersLinkInStickyFolder, "FolderOwnersLinkInStickyFolder", 0, false, true},
    {State::PlantedLinkInStickyFolder, "PlantedLinkInStickyFolder", EACCES, false, true},
    {State::LinkLoop, "LinkLoop", ELOOP, false, false},
};

struct Case {
    std::string name;
    const JobKind* job;
    std::size_t output;  // index into job->writes
    const StateRow* state;
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const JobKind& job : JobKinds()) {
        for (std::size_t i = 0; i < job.writes.size(); ++i) {
            for (const StateRow& state : kStates) {
                cases.push_back({std::string(job.name) + "_" + std::string(job.writes[i]) + "_" +
                                     std::string(state.name),
                                 &job, i, &state});
            }
        }
    }
    return cases;
}

// Clears the immutable attribute again, so that the scratch folder can go.
class ImmutableFile {
  public:
    explicit ImmutableFile(std::string path) : path_(std::move(path)) { set_ = SetFlag(true); }
    ~ImmutableFile() {
        if (set_) SetFlag(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool IsSet() const { return set_; }

  private:
    bool SetFlag(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string path_;
    bool set_ = false;
};

// The entries directly in `folder`, a link as "<link to TARGET>" and not
// followed, so that a test sees what became of a link.
Files Entries(const std::string& folder) {
    Files files;
    for (const std::string& name : test::NamesIn(folder)) {
        const std::string path = folder + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
            files[name] =
                "<link to " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0) + ">";
        } else if (S_ISDIR(st.st_mode)) {
            files[name] = std::string(test::kFolderEntry);
        } else {
            files[name] = ReadFile(path).value_or(std::string(test::kUnreadableEntry));
        }
    }
    return files;
}

class ProtectedOutputTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProtectedOutputTest, RefusesOrFollowsAsOpenWould) {
    const Case& c = GetParam();
    const JobKind& job = *c.job;
    const std::string output(job.writes[c.output]);
    const bool root = ::geteuid() == 0;
    if (c.state->rootOnly && !root) GTEST_SKIP() << "needs root to give files to another user";
    const GoodRun good = RunGood(job, 0);

    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    const std::string elsewhere = scratch / "elsewhere/";
    MakeFolder(elsewhere);
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());
    const std::string at = layout.app + output;
    if (c.state->unprivileged && root) {
        // Every earlier file is nobody's, but the one under test may be not.
        ASSERT_EQ(0, ::chmod(layout.app.c_str(), 0777));
        for (const auto& entry : EarlierRun()) {
            ASSERT_EQ(0, ::chown((layout.app + entry.first).c_str(), kNobody, kNobody));
        }
    }
    const auto link = [&](const std::string& target) {
        ::unlink(at.c_str());
        ASSERT_EQ(0, ::symlink(target.c_str(), at.c_str()));
    };
    std::unique_ptr<ImmutableFile> immutable;
    switch (c.state->state) {
        case State::ReadOnly:
            ASSERT_EQ(0, ::chmod(at.c_str(), 0444));
            break;
        case State::OtherOwner:
            ASSERT_EQ(0, ::chown(at.c_str(), 0, 0));
            break;
        case State::Immutable:
            immutable = std::make_unique<ImmutableFile>(at);
            if (!immutable->IsSet()) GTEST_SKIP() << "cannot set the immutable attribute here";
            break;
        case State::LinkElsewhere:
            WriteFile(elsewhere + output, "the link's target\r\n");
            link("../elsewhere/" + output);
            break;
        case State::DanglingLink:
            link(elsewhere + output);
            break;
        case State::OwnLinkInStickyFolder:
            WriteFile(elsewhere + output, "the link's target\r\n");
            ASSERT_EQ(0, ::chmod(layout.app.c_str(), 01777));
            link(elsewhere + output);
            break;
        case State::FolderOwnersLinkInStickyFolder:
            WriteFile(elsewhere + output, "the link's target\r\n");
            ASSERT_EQ(0, ::chmod(layout.app.c_str(), 01777));
            ASSERT_EQ(0, ::chown(layout.app.c_str(), kNobody, kNobody));
            link(elsewhere + output);
            ASSERT_EQ(0, ::lchown(at.c_str(), kNobody, kNobody));
            break;
        case State::PlantedLinkInStickyFolder:
            WriteFile(elsewhere + output, "a file that only root may write\r\n");
            ASSERT_EQ(0, ::chmod(layout.app.c_str(), 01777));
            link(elsewhere + output);
            ASSERT_EQ(0, ::lchown(at.c_str(), kNobody, kNobody));
            break;
        case State::LinkLoop:
            link(output);
            break;
    }
    const Files appBefore = Entries(layout.app);
    const Files elsewhereBefore = Entries(elsewhere);

    Outcome outcome;
    if (c.state->unprivileged) {
        const ChildRun child = RunInChild(BecomeUnprivileged, [&] { job.run(layout); });
        if (child.skipped) GTEST_SKIP() << child.skipReason;
        outcome = child.outcome;
    } else {
        outcome = RunJob([&] { job.run(layout); });
    }

    if (c.state->error != 0) {
        EXPECT_EQ("EFCreateError", outcome.failure) << Hex(outcome.message);
        EXPECT_BYTES(CreateFailure(at, SystemText(c.state->error)), outcome.message);
        // Only the outputs saved before this one changed.
        Files expected = appBefore;
        for (std::size_t i = 0; i < c.output; ++i) {
            const std::string done(job.writes[i]);
            expected[done] = good.outputs.at(done);
        }
        EXPECT_FILES(expected, Entries(layout.app));
        EXPECT_FILES(elsewhereBefore, Entries(elsewhere));
        return;
    }
    EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
    // The link stays, unless it was the check list, which the survey deletes.
    Files expected = good.folder;
    if (expected.count(output)) expected[output] = appBefore.at(output);
    EXPECT_FILES(expected, Entries(layout.app));
    EXPECT_FILES((Files{{output, good.outputs.at(output)}}), Entries(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(EveryOutputName, ProtectedOutputTest, ::testing::ValuesIn(AllCases()),
                         RowName());

}  // namespace
}  // namespace mobconv::reliability
