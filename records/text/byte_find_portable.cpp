// Processors without a vector unit of ours: the searches a word at a time.
#include "records/text/bytes.h"

namespace mobconv::text::bytes {
namespace {

constexpr SearchWay kWays[] = {{"words", FindByteWords, FindShortWords}};

}  // namespace

std::span<const SearchWay> AvailableSearchWays() { return kWays; }

std::size_t FindByte(std::string_view text, char c, std::size_t from) {
    return FindByteWords(text, c, from);
}

std::size_t FindShort(std::string_view text, std::string_view pattern, std::size_t from) {
    return FindShortWords(text, pattern, from);
}

}  // namespace mobconv::text::bytes
