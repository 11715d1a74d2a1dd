// The failure display: every event handler of the window runs through
// RunHandler, so that no failure reaches Qt's event loop. A failure ends the
// handler where it happens and is shown in the failure box; the window works
// on afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/dialogs.h"

namespace mobconv {

// Runs `handler`; on a failure, the code page 932 message that the user sees
// (before the "." rule), or nothing when the handler ran to its end. Failures
// of our own carry their message; out of memory and other failures get a
// fixed text or their own description.
std::optional<std::string> CaughtFailure(const std::function<void()>& handler);

// Runs `handler` and shows its failure, if any, in the failure box: the
// application's title as caption, the message with the "." rule applied.
void RunHandler(TDialogs& dialogs, const std::function<void()>& handler) noexcept;

}  // namespace mobconv
