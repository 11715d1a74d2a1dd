#include "app/failure_display.h"

#include <exception>
#include <new>

#include "app/app_title.h"
#include "app/native_text.h"
#include "app/window_texts.h"
#include "records/errors.h"
#include "records/platform/cp932.h"

namespace mobconv {

std::optional<std::string> CaughtFailure(const std::function<void()>& handler) {
    try {
        handler();
        return std::nullopt;
    } catch (const Exception& failure) {
        return failure.Message();
    } catch (const std::bad_alloc&) {
        return Utf8ToCp932(window_texts::kOutOfMemory);
    } catch (const std::exception& failure) {
        return Utf8ToCp932(failure.what());
    } catch (...) {
        return Utf8ToCp932(window_texts::kUnknownFailure);
    }
}

void RunHandler(TDialogs& dialogs, const std::function<void()>& handler) noexcept {
    try {
        const auto message = CaughtFailure(handler);
        if (message)
            dialogs.ShowFailure(ApplicationTitle(), DisplayText(FailureDisplayText(*message)));
    } catch (...) {
        // Showing the failure failed too (memory is gone): nothing is left
        // to tell the user with, and the event loop must still go on.
    }
}

}  // namespace mobconv
