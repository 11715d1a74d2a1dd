/*
 * Makes the title from a path and keeps the one copy that the getter and setter share through
 * Title().
 */
#include "app/form/title.h"

#include <algorithm>

#include "records/folder_paths.h"

namespace mobconv::form {

namespace {

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string& Title() {
    static std::string title;
    return title;
}

}  // namespace

std::string TitleFromExecutable(std::string_view executablePath) {
    std::string title = NamePart(executablePath);
    // Without a dot, find gives npos and min keeps the whole name; ".tool" leaves an empty title,
    // hence the check below.
    title.resize(std::min(title.size(), title.find('.')));
    if (!title.empty())
        std::transform(title.begin() + 1, title.end(), title.begin() + 1, AsciiLower);
    return title;
}

const std::string& ApplicationTitle() { return Title(); }

void SetApplicationTitle(std::string title) { Title() = std::move(title); }

}  // namespace mobconv::form
