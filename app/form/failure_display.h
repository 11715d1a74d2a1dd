// The failure display: every handler runs through one dispatcher, so that no
// failure reaches a toolkit's event loop. A failure ends the handler where it
// happens and is shown in the failure box; the window works on afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mobconv::form {

// Runs `handler`; on a failure, the code page 932 message that the user sees
// (before the "." rule), or nothing when the handler ran to its end. Failures
// of our own carry their message; out of memory and other failures get a
// fixed text or their own description.
std::optional<std::string> CaughtFailure(const std::function<void()>& handler);

// A failure's code page 932 message as the failure box shows it: the "."
// rule applied, as UTF-8, cut in its middle when it is too long for a box
// (box_text.h).
std::string FailureBoxText(const std::string& cp932Message);

}  // namespace mobconv::form
