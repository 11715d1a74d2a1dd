// The linear byte search, both ways of it, against the plain search of the
// standard library on small alphabets, and on the long repetitive texts that
// make a plain search crawl.
#include "records/list/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace mobconv {
namespace {

TEST(ByteSearch, AgreesWithThePlainSearch) {
    std::mt19937 rng(3);
    const std::string alphabet = "ab\x83";
    for (int round = 0; round < 50000; ++round) {
        std::string text(rng() % 24, 'a');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        std::string pattern(rng() % 5, 'a');
        for (char& c : pattern) c = alphabet[rng() % alphabet.size()];
        const std::size_t from = rng() % (text.size() + 2);
        const std::size_t expected = pattern.empty() || from > text.size()
                                         ? std::string_view::npos
                                         : std::string_view(text).find(pattern, from);
        SCOPED_TRACE("text [" + text + "] pattern [" + pattern + "] from " + std::to_string(from));
        ASSERT_EQ(list::FindBytes(text, pattern, from), expected);
        ASSERT_EQ(list::FindBytesPortable(text, pattern, from), expected);
    }
}

TEST(ByteSearch, LongRepetitiveTexts) {
    const std::string text(4'000'000, 'a');
    std::string missing(100'000, 'a');
    missing.back() = 'b';
    const std::string present(100'000, 'a');
    for (auto find : {&list::FindBytes, &list::FindBytesPortable}) {
        EXPECT_EQ(find(text, missing, 0), std::string_view::npos);
        EXPECT_EQ(find(text, present, 0), 0U);
        EXPECT_EQ(find(text, present, 3'900'000), 3'900'000U);
        EXPECT_EQ(find(text, present, 3'900'001), std::string_view::npos);
    }
}

}  // namespace
}  // namespace mobconv
