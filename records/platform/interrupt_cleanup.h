// Temporary files that an interrupted job must not leave behind. Their paths
// are kept where a signal handler (or, on Windows, a console control handler)
// can remove them without allocating; the handlers for the signals that ask a
// process to end go in at the first file remembered, wherever such a signal
// still has its default action, so both front ends are covered and a signal
// that the caller ignores stays ignored. After removing the files the handler
// ends the process by the same signal, with its default action.
#pragma once

#include <functional>
#include <string>

namespace mobconv::platform {

// The path of one temporary file, remembered from when the file is made until
// Forget() or the end of the object.
class RememberedPath {
  public:
    RememberedPath() = default;
    ~RememberedPath() { Forget(); }
    RememberedPath(const RememberedPath&) = delete;
    RememberedPath& operator=(const RememberedPath&) = delete;

    // Runs `make`, which makes the file and gives its path, or an empty path
    // when it made none; the ending signals are held off until the path is
    // remembered, so no file is ever made and not yet remembered. A path too
    // long to keep, or one more than there is room for, is not remembered.
    void Make(const std::function<std::string()>& make);
    void Forget() noexcept;

  private:
    friend class RenameGuard;
    int slot_ = -1;
};

// Alive while a remembered file is renamed into place. The file is forgotten
// first, so that no handler removes it under the rename, or after a failed
// one when it may hold the only copy of the new text; and the ending signals
// (on Windows the console events) are held off meanwhile: one that comes
// takes effect when the object ends, so the process never ends halfway
// through a replace. Whatever the rename leaves, the next job's stale-file
// cleanup sees.
class RenameGuard {
  public:
    explicit RenameGuard(RememberedPath& path);
    ~RenameGuard();
    RenameGuard(const RenameGuard&) = delete;
    RenameGuard& operator=(const RenameGuard&) = delete;
};

}  // namespace mobconv::platform
