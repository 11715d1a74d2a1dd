/*
 * Turns a handler's exception into a message and that message into box text.
 */
#include "app/form/failure_display.h"

#include "app/form/box_text.h"
#include "records/errors.h"

namespace mobconv::form {

std::optional<std::string> CaughtFailure(const std::function<void()>& handler) {
    try {
        handler();
        return std::nullopt;
    } catch (...) {
        // Takes no argument, so it must run while the exception is being handled.
        return CaughtFailureMessage();
    }
}

std::string FailureBoxText(const std::string& cp932Message) {
    return BoxText(FailureDisplayText(cp932Message));
}

}  // namespace mobconv::form
