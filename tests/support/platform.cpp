/*
 * Gives tests the system's own error texts and paths in the form in which messages quote them.
 * SystemText and EnglishSystemText both start from SystemCode and trim the end alike, but only the
 * English one falls back to fixed words.
 */
#include "tests/support/platform.h"

#include <algorithm>
#include <filesystem>

#include "records/file_system.h"
#include "records/platform/system_error.h"
#include "records/text/path_text.h"

namespace mobconv::test {

std::string SystemText(SystemFailure failure) {
    std::string text = fs::SystemErrorText(SystemCode(failure));
    // The cast keeps bytes from 0x80 up, as in Japanese text, from turning negative where char is
    // signed and being trimmed as controls.
    while (!text.empty() &&
           (static_cast<unsigned char>(text.back()) <= 0x20 || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

std::string EnglishSystemText(SystemFailure failure) {
    std::string text = platform::SystemErrorTextInEnglish(SystemCode(failure));
    while (!text.empty() &&
           (static_cast<unsigned char>(text.back()) <= 0x20 || text.back() == '.')) {
        text.pop_back();
    }
    if (!text.empty()) return text;
    switch (failure) {
        case SystemFailure::MissingFile:
            return "No such file or directory";
        case SystemFailure::MissingFolder:
            return "The folder does not exist";
        case SystemFailure::FolderAsFile:
        case SystemFailure::FolderInTheWay:
            return "Access is denied";
    }
    return {};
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
