/*
 * Turns whatever a handler throws into a code page 932 message, and such a message into the
 * failure box's UTF-8 text.
 */
#include "app/form/failure_display.h"

#include "records/errors.h"
#include "records/platform/cp932.h"

namespace mobconv::form {

std::optional<std::string> CaughtFailure(const std::function<void()>& handler) {
    try {
        handler();
        return std::nullopt;
    } catch (...) {
        // The exception is not passed on, so this call must stay inside the catch block, where it
        // is still current.
        return CaughtFailureMessage();
    }
}

std::string FailureBoxText(const std::string& cp932Message) {
    return Cp932ToUtf8(FailureDisplayText(cp932Message));
}

}  // namespace mobconv::form
