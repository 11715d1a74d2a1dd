#include "app/form/failure_display.h"

#include <exception>
#include <new>

#include "app/form/form_texts.h"
#include "records/errors.h"
#include "records/platform/cp932.h"

namespace mobconv::form {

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

std::string FailureBoxText(const std::string& cp932Message) {
    return Cp932ToUtf8(FailureDisplayText(cp932Message));
}

}  // namespace mobconv::form
