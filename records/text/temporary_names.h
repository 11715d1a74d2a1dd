// How the file that replaces an output is named while it is written: hidden,
// beside the output, never longer than the output's own name (a name just
// within the system's limits stays savable), and recognisable, so that the
// next job can remove what a killed one left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mobconv::text {

// How many random characters the temporary name of `name` takes.
std::size_t TemporaryRandomLength(std::string_view name);

// "." + the start of `name` + "~" + `random`, as long as `name` for names of
// 3 bytes or more. `random` holds TemporaryRandomLength(name) characters of
// kTemporaryAlphabet.
std::string TemporaryName(std::string_view name, std::string_view random);

// `count` characters of kTemporaryAlphabet, unlikely to repeat in this
// process or in another one of another `processId`. Not unpredictable: asking
// the system for random bytes might need a descriptor.
std::string TemporaryRandom(std::size_t count, std::uint64_t processId);

inline constexpr std::string_view kTemporaryAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Whether `candidate` is a name that a save of `name` gives its temporary
// file, now or in earlier versions ("." + name + "." + 6 random characters).
bool IsTemporaryNameOf(std::string_view candidate, std::string_view name);

}  // namespace mobconv::text
