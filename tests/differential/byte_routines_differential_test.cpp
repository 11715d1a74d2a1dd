// The program's own byte searches, comparisons and copies against the
// standard library's, over texts of every length up to past the widest
// step, with the byte looked for at every place, none, or several; each
// text in a heap block of exactly its size, so that a read past its end is
// a fault under the sanitizers. Every way this processor has: the word way,
// which serves elsewhere and for the tails, and the vector ways.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/text/bytes.h"

namespace mobconv {
namespace {

// A text in a block of its own size.
class ExactText {
  public:
    explicit ExactText(std::string_view bytes)
        : data_(std::make_unique<char[]>(bytes.size())), size_(bytes.size()) {
        if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
    }
    std::string_view View() const { return {data_.get(), size_}; }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_;
};

// Every way this processor has, and the one the program takes.
std::vector<text::bytes::SearchWay> Ways() {
    std::vector<text::bytes::SearchWay> ways(text::bytes::AvailableSearchWays().begin(),
                                             text::bytes::AvailableSearchWays().end());
    ways.push_back({"taken", text::bytes::FindByte, text::bytes::FindShort});
    return ways;
}

// The places a search starts from: every one up to past the end, and npos.
std::vector<std::size_t> Starts(std::size_t size) {
    std::vector<std::size_t> starts;
    for (std::size_t from = 0; from <= size + 2; ++from) starts.push_back(from);
    starts.push_back(std::string_view::npos);
    return starts;
}

// The bytes looked for, each with a filler that differs from it in one bit
// or by one, where a word trick that carries across bytes goes wrong.
struct ByteCase {
    char needle;
    char filler;
};
constexpr ByteCase kByteCases[] = {
    {'\0', '\x01'}, {'\0', '\x80'}, {',', '-'},       {'"', '#'},       {'=', '\xbd'},
    {'\r', '\n'},   {'\x80', '\0'}, {'\xff', '\x7f'}, {'\xfe', '\xff'}, {'a', 'A'},
};

constexpr std::size_t kLongest = 150;  // past the vector way's 64-byte step, twice

void ExpectFindByteAsStd(const std::string& bytes, char needle) {
    const ExactText text(bytes);
    const std::string_view view = text.View();
    for (const text::bytes::SearchWay& way : Ways()) {
        for (const std::size_t from : Starts(view.size())) {
            ASSERT_EQ(way.findByte(view, needle, from), view.find(needle, from))
                << way.name << ", size " << view.size() << ", from " << from;
        }
    }
}

TEST(ByteRoutinesDifferential, FindByteFindsWhatStdFindsAtEveryPlace) {
    for (const ByteCase& c : kByteCases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.needle)));
        for (std::size_t size = 0; size <= kLongest; ++size) {
            const std::string none(size, c.filler);
            ExpectFindByteAsStd(none, c.needle);
            for (std::size_t at = 0; at < size; ++at) {
                std::string one = none;
                one[at] = c.needle;
                ExpectFindByteAsStd(one, c.needle);
            }
        }
    }
}

TEST(ByteRoutinesDifferential, FindByteFindsTheFirstOfSeveral) {
    for (const ByteCase& c : kByteCases) {
        for (std::size_t size = 1; size <= kLongest; size += 7) {
            // Every third byte, then only the last two, then all of them.
            std::string spaced(size, c.filler);
            for (std::size_t at = 2; at < size; at += 3) spaced[at] = c.needle;
            ExpectFindByteAsStd(spaced, c.needle);
            std::string tail(size, c.filler);
            tail[size - 1] = c.needle;
            if (size > 1) tail[size - 2] = c.needle;
            ExpectFindByteAsStd(tail, c.needle);
            ExpectFindByteAsStd(std::string(size, c.needle), c.needle);
        }
    }
}

void ExpectFindShortAsStd(const std::string& bytes, std::string_view pattern) {
    const ExactText text(bytes);
    const ExactText exactPattern(pattern);
    const std::string_view view = text.View();
    for (const text::bytes::SearchWay& way : Ways()) {
        for (const std::size_t from : Starts(view.size())) {
            ASSERT_EQ(way.findShort(view, exactPattern.View(), from), view.find(pattern, from))
                << way.name << ", text size " << view.size() << ", pattern \"" << pattern
                << "\", from " << from;
        }
    }
}

// Patterns of every length up to FindBytes' short ones, of other bytes
// than the filler's.
std::string PatternOf(std::size_t length) {
    std::string pattern;
    for (std::size_t i = 0; i < length; ++i) pattern += static_cast<char>('A' + i % 26);
    return pattern;
}

TEST(ByteRoutinesDifferential, FindShortFindsWhatStdFindsAtEveryPlace) {
    for (const std::size_t length : {0U, 1U, 2U, 3U, 7U, 8U, 9U, 15U, 16U, 17U, 31U, 64U}) {
        const std::string pattern = PatternOf(length);
        for (std::size_t size = 0; size <= 100; ++size) {
            const std::string none(size, '.');
            ExpectFindShortAsStd(none, pattern);
            for (std::size_t at = 0; at + length <= size; ++at) {
                std::string one = none;
                one.replace(at, length, pattern);
                ExpectFindShortAsStd(one, pattern);
            }
        }
    }
}

TEST(ByteRoutinesDifferential, FindShortTellsNearMissesFromMatches) {
    struct NearMiss {
        const char* name;
        std::string text;
        std::string pattern;
    };
    const std::string longRun(130, 'a');
    const std::vector<NearMiss> cases = {
        // First and last bytes match everywhere, the middle only at the end.
        {"RunWithOtherMiddle", longRun + "aba", "aba"},
        {"RunThenPattern", longRun + "b", std::string(20, 'a') + "b"},
        {"RunNoMatch", longRun, std::string(20, 'a') + "b"},
        {"MiddleDiffersInHighBit", "xx\x83\x41yy xx\x83\xc1yy", "x\x83\xc1y"},
        {"CutAtTheEnd", "name, name, nam", "name,"},
        {"OverlappingMatches", "abababababababababababababab", "ababab"},
        {"PatternLongerThanText", "short", "shorter"},
        {"PatternIsText", "whole text", "whole text"},
        {"Nul", std::string("a\0b\0c", 5), std::string("\0c", 2)},
        {"LeadBytes", "\x83\x5c\x83\x5c\x83\x41", "\x5c\x83\x41"},
    };
    for (const NearMiss& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFindShortAsStd(c.text, c.pattern);
    }
}

TEST(ByteRoutinesDifferential, EqualComparesAsStdAtEveryLength) {
    for (std::size_t size = 0; size <= 80; ++size) {
        std::string a;
        for (std::size_t i = 0; i < size; ++i) a += static_cast<char>(0x20 + (i * 37) % 0xdf);
        const ExactText left(a);
        EXPECT_TRUE(text::bytes::Equal(left.View(), ExactText(a).View())) << size;
        for (std::size_t at = 0; at < size; ++at) {
            // One byte off by its high bit, and by one.
            for (const char change : {'\x80', '\x01'}) {
                std::string b = a;
                b[at] = static_cast<char>(b[at] ^ change);
                const ExactText right(b);
                ASSERT_EQ(text::bytes::Equal(left.View(), right.View()), a == b)
                    << "size " << size << ", at " << at;
                ASSERT_FALSE(
                    text::bytes::EqualBytes(left.View().data(), right.View().data(), size));
            }
        }
        // Texts of other lengths never match, even where one begins the other.
        if (size > 0) {
            EXPECT_FALSE(text::bytes::Equal(left.View(), a.substr(0, size - 1))) << size;
        }
    }
}

TEST(ByteRoutinesDifferential, CopyWritesWhatMemcpyWritesAndNothingElse) {
    constexpr std::size_t kGuard = 32;
    for (std::size_t size = 0; size <= text::bytes::kLongCopy + 40; ++size) {
        std::string source;
        for (std::size_t i = 0; i < size; ++i) source += static_cast<char>(i * 7 + 1);
        const ExactText from(source);
        std::string expected(size + 2 * kGuard, '\xee');
        std::string written = expected;
        if (size > 0) std::memcpy(expected.data() + kGuard, source.data(), size);
        text::bytes::Copy(written.data() + kGuard, from.View().data(), size);
        ASSERT_EQ(written, expected) << size;
    }
}

}  // namespace
}  // namespace mobconv
