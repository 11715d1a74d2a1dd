#include "tests/support/platform.h"

#include <algorithm>
#include <filesystem>

#include "records/file_system.h"
#include "records/text/path_text.h"

namespace mobconv::test {

std::string SystemText(SystemFailure failure) {
    std::string text = fs::SystemErrorText(SystemCode(failure));
    while (!text.empty() &&
           (static_cast<unsigned char>(text.back()) <= 0x20 || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

std::string FullPathOf(std::string_view path) {
    return text::TextOf(std::filesystem::absolute(text::PathOf(path)));
}

std::string ShownPath(std::string_view path) {
    std::string shown(path);
    if (kOnWindows) std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

}  // namespace mobconv::test
