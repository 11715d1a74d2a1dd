#include "records/platform/cp932.h"
#include "records/platform/iconv_posix.h"

namespace mobconv::platform {
namespace {

platform::IconvConverter& ToUtf8() {
    static platform::IconvConverter converter("UTF-8", "CP932");
    return converter;
}

platform::IconvConverter& ToCp932() {
    static platform::IconvConverter converter("CP932", "UTF-8");
    return converter;
}

// Both converters are opened when the program loads, while descriptors are
// still to be had: opening one needs a few, and a failure message is often
// made just when none is left.
[[maybe_unused]] const bool kOpenedAtLoad = (ToUtf8(), ToCp932(), true);

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    return ToUtf8().Run(cp932, "\xEF\xBF\xBD", false);
}

std::string Utf8ToCp932(std::string_view utf8) { return ToCp932().Run(utf8, "?", true); }

}  // namespace mobconv::platform
