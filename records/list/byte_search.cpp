#include "records/list/byte_search.h"

#include <vector>

#include "records/platform/long_byte_search.h"
#include "records/text/bytes.h"

namespace mobconv::list {

std::size_t FindBytesPortable(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.empty() || from > text.size()) return std::string_view::npos;
    // border[i]: the length of the longest proper border of pattern[0, i).
    std::vector<std::size_t> border(pattern.size() + 1, 0);
    for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
        while (k > 0 && pattern[i] != pattern[k]) k = border[k];
        if (pattern[i] == pattern[k]) ++k;
        border[i + 1] = k;
    }
    for (std::size_t i = from, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != pattern[k]) k = border[k];
        if (text[i] == pattern[k]) ++k;
        if (k == pattern.size()) return i + 1 - k;
    }
    return std::string_view::npos;
}

std::size_t FindBytes(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.empty() || from > text.size()) return std::string_view::npos;
    // A short pattern compared again at every place still costs time linear
    // in the text, and the plain search is the fastest for names.
    constexpr std::size_t kShortPattern = 64;
    if (pattern.size() <= kShortPattern) return text::bytes::FindShort(text, pattern, from);
    if (const std::optional<std::size_t> found = platform::FindLongBytes(text, pattern, from)) {
        return *found;
    }
    return FindBytesPortable(text, pattern, from);
}

}  // namespace mobconv::list
