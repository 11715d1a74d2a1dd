/*
 * Builds a hidden temporary name from an output's name and random characters passed in, and
 * recognizes such names later. Both directions take their lengths from the same helpers, so what
 * is built is also recognized.
 */
#include "records/temporary_names.h"

#include <algorithm>

namespace mobconv {
namespace {

constexpr std::size_t kMostRandom = 6;
// The part of a temporary name that is not taken from the output's name.
constexpr std::string_view kHidden = ".";
constexpr std::string_view kMarker = "~";
// The name of earlier versions: "." + name + "." + kMostRandom characters.
constexpr std::string_view kEarlierMarker = ".";

// A 10-byte name keeps 10 - (1 + 1 + 6) = 2 bytes, so its temporary name is 10 bytes long too.
std::size_t PrefixLength(std::string_view name) {
    const std::size_t fixed = kHidden.size() + kMarker.size() + TemporaryRandomLength(name);
    return name.size() > fixed ? name.size() - fixed : 0;
}

bool IsRandom(std::string_view text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return kTemporaryAlphabet.find(c) != std::string_view::npos;
           });
}

}  // namespace

// Short names get fewer random characters: 5 bytes leave 3, and one or two bytes still get 1.
std::size_t TemporaryRandomLength(std::string_view name) {
    const std::size_t fixed = kHidden.size() + kMarker.size();
    return name.size() > fixed ? std::min(kMostRandom, name.size() - fixed) : 1;
}

std::string TemporaryName(std::string_view name, std::string_view random) {
    std::string temp(kHidden);
    temp += name.substr(0, PrefixLength(name));
    temp += kMarker;
    temp += random;
    return temp;
}

bool IsTemporaryNameOf(std::string_view candidate, std::string_view name) {
    const std::string current = TemporaryName(name, "");
    // The prefix comparison must come first: it fails for a shorter candidate, whose second substr
    // would throw.
    if (candidate.substr(0, current.size()) == current &&
        IsRandom(candidate.substr(current.size()), TemporaryRandomLength(name))) {
        return true;
    }
    std::string earlier(kHidden);
    earlier += name;
    earlier += kEarlierMarker;
    return candidate.substr(0, earlier.size()) == earlier &&
           IsRandom(candidate.substr(earlier.size()), kMostRandom);
}

}  // namespace mobconv
