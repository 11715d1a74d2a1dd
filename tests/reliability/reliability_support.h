// What the reliability tests share: scratch folders that an unprivileged user
// can enter, byte-exact comparisons shown in hex, the failure a job ended
// with, and jobs run in a forked child under limits, another user or a mount
// namespace that the test process itself must not take on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mobconv::reliability {

// Relative path -> bytes; a folder maps to "<folder>", a FIFO to "<fifo>",
// anything unreadable to "<unreadable>". Temporary files left behind show up.
using Files = std::map<std::string, std::string>;

// "61 0D 0A"; "(empty)" for the empty text. Long texts are cut short.
std::string Hex(std::string_view bytes);

::testing::AssertionResult SameBytes(const char* expectedExpr, const char* actualExpr,
                                     std::string_view expected, std::string_view actual);
::testing::AssertionResult SameFiles(const char* expectedExpr, const char* actualExpr,
                                     const Files& expected, const Files& actual);

// How a job ended: `failure` is the exact class of the mobconv::Exception it
// threw ("EFOpenError", ...), or "success"; anything else that escaped is
// named with its what() so that the test fails visibly.
struct Outcome {
    std::string failure;
    std::string message;
};
Outcome RunJob(const std::function<void()>& job);

// The messages as the user sees them, with the templates spelled out here,
// independently of the core's constants. `systemText` is the C library's
// text for the error (strerror), or our own text for a non-regular file.
std::string OpenFailure(const std::string& path, std::string_view systemText);
std::string CreateFailure(const std::string& path, std::string_view systemText);
std::string WriteFailure();
std::string SystemText(int error);
inline constexpr std::string_view kNotRegularFile = "Not a regular file";

// A fresh folder under the temporary folder, open to every user (0755) so that
// a child that dropped its privileges can reach it; removed when it goes.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // With its trailing "/", as the jobs take their program folder.
    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + std::string(name); }

  private:
    std::string path_;
};

void WriteFile(const std::string& path, std::string_view bytes);
std::optional<std::string> ReadFile(const std::string& path);
void MakeFolder(const std::string& path);
void MakeFifo(const std::string& path);
void WriteFiles(const std::string& folder, const Files& files);
// Every entry below `folder` (which ends in "/"), by relative path.
Files Snapshot(const std::string& folder);

// A job run in a forked child. `prepare` runs in the child first (limits,
// namespaces, a change of user); when it throws Skip the test is skipped.
// When `snapshotFolder` is not empty the child lists it after the job, for
// folders that only the child can see (a mount in its own namespace).
struct Skip {
    std::string reason;
};
struct ChildRun {
    bool skipped = false;
    std::string skipReason;
    Outcome outcome;
    Files snapshot;
};
ChildRun RunInChild(const std::function<void()>& prepare, const std::function<void()>& job,
                    const std::string& snapshotFolder = {});

// For `prepare`: become user and group nobody (65534) when running as root,
// so that permission bits count; an unprivileged user already feels them.
// Throws Skip when neither works.
void BecomeUnprivileged();
// For `prepare`: files may grow to `bytes` at most; a write past that is
// short and the next one fails with EFBIG instead of a signal.
void LimitFileSize(std::size_t bytes);
// For `prepare`: mounts a tmpfs of `bytes` over `folder` in a mount namespace
// of the child's own. Throws Skip when that is not permitted.
void MountTinyFileSystem(const std::string& folder, std::size_t bytes);

// Names the rows of a TEST_P table after their `name` member, with the
// dots of file names made underscores.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        std::string name(row.param.name);
        for (char& c : name) {
            if (c == '.') c = '_';
        }
        return name;
    }
};

// One byte string of `size` bytes from a fixed seed, every byte value likely.
std::string Garbage(std::size_t size, unsigned seed);

}  // namespace mobconv::reliability

#define EXPECT_BYTES(expected, actual) \
    EXPECT_PRED_FORMAT2(::mobconv::reliability::SameBytes, expected, actual)
#define EXPECT_FILES(expected, actual) \
    EXPECT_PRED_FORMAT2(::mobconv::reliability::SameFiles, expected, actual)
