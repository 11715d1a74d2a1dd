// What the reliability tests share besides the common test support: the
// failure messages spelled out, and jobs run in a forked child under limits,
// another user or a mount namespace that the test process itself must not
// take on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "tests/support/bytes.h"
#include "tests/support/failures.h"
#include "tests/support/files.h"
#include "tests/support/rows.h"
#include "tests/support/scratch_dir.h"

namespace mobconv::reliability {

using test::Files;
using test::Hex;
using test::MakeFifo;
using test::MakeFolder;
using test::Outcome;
using test::ReadFile;
using test::RowName;
using test::RunJob;
using test::ScratchDir;
using test::Snapshot;
using test::WriteFile;
using test::WriteFiles;

// The messages as the user sees them, with the templates spelled out here,
// independently of the core's constants. `systemText` is the C library's
// text for the error (strerror), or our own text for a non-regular file.
std::string OpenFailure(const std::string& path, std::string_view systemText);
std::string CreateFailure(const std::string& path, std::string_view systemText);
std::string WriteFailure();
std::string SystemText(int error);

// Everything a descriptor gives until its end.
std::string ReadAll(int fd);
inline constexpr std::string_view kNotRegularFile = "Not a regular file";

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

// One byte string of `size` bytes from a fixed seed, every byte value likely.
std::string Garbage(std::size_t size, unsigned seed);

}  // namespace mobconv::reliability
