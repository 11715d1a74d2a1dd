// What the replace of an output keeps of the file it replaces: its access
// ACL and its user.* attributes, byte for byte (the ACL's user may still
// write the new file, checked as that user in a forked child); a hard link
// is split, the other name keeping the old text. Each against every output
// of every job; and a failure to copy them fails the save, while a file
// system without them (ENOTSUP) does not.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "job_table.h"
#include "jobs/name_list_builder.h"
#include "records/text/temporary_names.h"
#include "reliability_support.h"
#include "tests/support/file_call_faults.h"

namespace mobconv::reliability {
namespace {

constexpr std::uint32_t kNobody = 65534;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

// An access ACL in the kernel's form: version 2, then (tag, permissions, id)
// entries in the order the kernel keeps them. Owner rw, user nobody rw,
// group r, mask rw, others nothing.
std::string AclLettingNobodyWrite() {
    std::string acl;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    const std::uint32_t entries[][3] = {
        {0x01, 6, kNoId}, {0x02, 6, kNobody}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 0, kNoId}};
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return acl;
}

constexpr std::string_view kAclName = "system.posix_acl_access";
constexpr std::string_view kUserName = "user.mobconv.origin";
constexpr std::string_view kUserValue = "set by hand \x00\xFF";

std::string Attribute(const std::string& path, std::string_view name) {
    std::string value(256, '\0');
    const ssize_t got =
        ::getxattr(path.c_str(), std::string(name).c_str(), value.data(), value.size());
    if (got < 0) return "<none: " + SystemText(errno) + ">";
    value.resize(static_cast<std::size_t>(got));
    return value;
}

bool Set(const std::string& path, std::string_view name, std::string_view value) {
    return ::setxattr(path.c_str(), std::string(name).c_str(), value.data(), value.size(), 0) == 0;
}

struct Output {
    const JobKind* job;
    std::string_view name;
};

// Every output that stays after a good run (the survey deletes its check list).
std::vector<Output> KeptOutputs() {
    std::vector<Output> outputs;
    for (const JobKind& job : JobKinds()) {
        for (const std::string_view name : job.writes) {
            if (name != "mob_jp_chk.txt") outputs.push_back({&job, name});
        }
    }
    return outputs;
}

enum class Kind { kAcl, kUserAttribute, kHardLink, kCopyFails, kNoAttributesHere };

struct KindCase {
    std::string_view name;
    Kind kind;
};

// By its name in the parameters that ctest lists, which stay the same from
// build to build.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

const KindCase kKinds[] = {
    {"acl", Kind::kAcl},
    {"userAttribute", Kind::kUserAttribute},
    {"hardLink", Kind::kHardLink},
    {"copyFails", Kind::kCopyFails},
    {"noAttributesHere", Kind::kNoAttributesHere},
};

class KeptAttributesTest : public ::testing::TestWithParam<std::tuple<std::size_t, KindCase>> {};

TEST_P(KeptAttributesTest, AsTheReplaceKeepsThem) {
    const Output output = KeptOutputs()[std::get<0>(GetParam())];
    const Kind kind = std::get<1>(GetParam()).kind;
    const JobKind& job = *output.job;
    const GoodRun good = RunGood(job, 0);
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());
    if (job.writes.front() == "mob_jp_chk.txt") MakeCheckList(layout.in + "stat.txt", layout.app);
    const std::string path = layout.app + std::string(output.name);
    const std::string earlier = *ReadFile(path);
    const std::string acl = AclLettingNobodyWrite();
    const std::string link = scratch / "other-name.txt";

    if (kind == Kind::kHardLink) {
        ASSERT_EQ(0, ::link(path.c_str(), link.c_str()));
    } else if (!Set(path, kUserName, kUserValue) || !Set(path, kAclName, acl)) {
        GTEST_SKIP() << "no ACLs or user attributes here: " << SystemText(errno);
    }

    std::vector<test::CallFault> faults;
    if (kind == Kind::kCopyFails) faults.push_back({"fsetxattr", EIO, 0, 1, output.name});
    if (kind == Kind::kNoAttributesHere)
        faults.push_back({"listxattr", ENOTSUP, 0, 1, output.name});
    Outcome outcome;
    {
        const test::FaultyFileCalls calls(faults);
        outcome = RunJob([&] { job.run(layout); });
    }

    const Files after = Snapshot(layout.app);
    for (const auto& entry : after) {
        EXPECT_FALSE(text::IsTemporaryNameOf(entry.first, output.name)) << entry.first;
    }
    if (kind == Kind::kCopyFails) {
        EXPECT_EQ("EFCreateError", outcome.failure) << Hex(outcome.message);
        EXPECT_BYTES(CreateFailure(path, SystemText(EIO)), outcome.message);
        EXPECT_BYTES(earlier, after.at(std::string(output.name)));
        EXPECT_BYTES(acl, Attribute(path, kAclName));
        return;
    }
    ASSERT_EQ("success", outcome.failure) << Hex(outcome.message);
    EXPECT_BYTES(good.outputs.at(std::string(output.name)), after.at(std::string(output.name)));
    switch (kind) {
        case Kind::kAcl: {
            EXPECT_BYTES(acl, Attribute(path, kAclName));
            // The user whom the ACL lets write the file may still write it.
            const ChildRun child = RunInChild(BecomeUnprivileged, [&] {
                const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
                if (fd < 0) throw std::runtime_error("not writable: " + SystemText(errno));
                ::close(fd);
            });
            if (child.skipped) GTEST_SKIP() << child.skipReason;
            EXPECT_EQ("success", child.outcome.failure) << child.outcome.message;
            break;
        }
        case Kind::kUserAttribute:
            EXPECT_BYTES(kUserValue, Attribute(path, kUserName));
            break;
        case Kind::kHardLink: {
            // Split: the replace puts a new file at the output's name; the
            // other name keeps the old one.
            struct stat st {};
            ASSERT_EQ(0, ::stat(path.c_str(), &st));
            EXPECT_EQ(1u, st.st_nlink);
            EXPECT_BYTES(earlier, *ReadFile(link));
            break;
        }
        case Kind::kNoAttributesHere:
            EXPECT_BYTES("<none: " + SystemText(ENODATA) + ">", Attribute(path, kUserName));
            break;
        case Kind::kCopyFails:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(EachOutput, KeptAttributesTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, KeptOutputs().size()),
                                            ::testing::ValuesIn(kKinds)),
                         [](const auto& row) {
                             const Output output = KeptOutputs()[std::get<0>(row.param)];
                             std::string name = std::string(output.job->name) + "_" +
                                                std::string(output.name) + "_" +
                                                std::string(std::get<1>(row.param).name);
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace mobconv::reliability
