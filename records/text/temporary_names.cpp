/*
 * Builds a temporary file's name from its output's name and recognises such names later. Both
 * directions use the same length arithmetic, so they must change together. TemporaryRandomLength
 * gives the count to ask of TemporaryRandom, whose result TemporaryName joins on.
 */
#include "records/text/temporary_names.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace mobconv::text {
namespace {

constexpr std::size_t kMostRandom = 6;
// The part of a temporary name that is not taken from the output's name.
constexpr std::string_view kHidden = ".";
constexpr std::string_view kMarker = "~";
// The name of earlier versions: "." + name + "." + kMostRandom characters.
constexpr std::string_view kEarlierMarker = ".";

// What remains for the start of the name: 2 of 10 bytes (10 - 8), none up to 8 bytes.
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

// Shorter names give up random characters: 5 bytes leave 3. Names under 3 bytes still take one, so
// their result is longer than they are.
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

std::string TemporaryRandom(std::size_t count, std::uint64_t processId) {
    static std::atomic<std::uint64_t> counter{0};
    // The counter separates calls that read the same clock tick.
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (processId << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // splitmix64
        x += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        out += kTemporaryAlphabet[z % kTemporaryAlphabet.size()];
    }
    return out;
}

bool IsTemporaryNameOf(std::string_view candidate, std::string_view name) {
    const std::string current = TemporaryName(name, "");
    // The prefix test must come first: the second substr throws if the candidate is shorter than
    // the prefix.
    if (candidate.substr(0, current.size()) == current &&
        IsRandom(candidate.substr(current.size()), TemporaryRandomLength(name))) {
        return true;
    }
    // This form keeps the whole name, so its random part is 6 at any length.
    std::string earlier(kHidden);
    earlier += name;
    earlier += kEarlierMarker;
    return candidate.substr(0, earlier.size()) == earlier &&
           IsRandom(candidate.substr(earlier.size()), kMostRandom);
}

}  // namespace mobconv::text
