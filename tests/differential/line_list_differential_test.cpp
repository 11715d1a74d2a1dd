// Random operation sequences on the indexed TLineList and on the literal
// reference, compared after every operation. The alphabet is small on purpose:
// letters in both cases, "=", double-byte characters whose second bytes look
// like letters or "\", blanks, commas, quotes, line breaks and NUL, so that
// case collisions, duplicates and names holding "=" come up all the time.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "records/errors.h"
#include "records/line_list.h"
#include "tests/differential/reference_line_list.h"

namespace mobconv {
namespace {

using reference::ReferenceLineList;

constexpr std::array<std::string_view, 16> kAtoms{
    "a",  "A",        "b", "=",  "\x83\x41", "\x83\x61", ",",  " ",
    "\"", "\x95\x5C", "",  "ab", "AB",       "\r",       "\n", std::string_view("\0", 1)};

enum class Op {
    Append,
    Store,
    Delete,
    Lookup,
    Find,
    LineAt,
    SplitLines,
    SplitRecord,
    JoinRecord,
    Reserve
};
constexpr int kOpCount = 10;

class Sequence {
  public:
    explicit Sequence(std::uint32_t seed) : rng_(seed) {}

    std::string Text() {
        std::string text;
        const int atoms = static_cast<int>(rng_() % 5);
        for (int i = 0; i < atoms; ++i) text += kAtoms[rng_() % kAtoms.size()];
        return text;
    }
    Op NextOp() { return static_cast<Op>(rng_() % kOpCount); }
    std::int32_t Index() { return static_cast<std::int32_t>(rng_() % 7) - 1; }
    bool OneIn(unsigned n) { return rng_() % n == 0; }

  private:
    std::mt19937 rng_;
};

std::string LineAtOrMark(const TLineList& list, std::int32_t index) {
    try {
        return list.LineAt(index);
    } catch (const EStringListError&) {
        return "<out of range>";
    }
}

// Runs one sequence; returns a description of the first difference, or "".
std::string RunSequence(std::uint32_t seed, int length) {
    Sequence seq(seed);
    TLineList fast;
    ReferenceLineList ref;
    for (int step = 0; step < length; ++step) {
        const Op op = seq.NextOp();
        const std::string a = seq.Text();
        const std::string b = seq.Text();
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
        switch (op) {
            case Op::Append:
                if (fast.AppendLine(a) != ref.AppendLine(a)) return where + ": AppendLine";
                break;
            case Op::Store:
                fast.StoreValue(a, b);
                ref.StoreValue(a, b);
                break;
            case Op::Delete:
                fast.StoreValue(a, "");
                ref.StoreValue(a, "");
                break;
            case Op::Lookup:
                if (fast.LookupValue(a) != ref.LookupValue(a)) return where + ": LookupValue";
                break;
            case Op::Find:
                if (fast.FindLine(a) != ref.FindLine(a)) return where + ": FindLine";
                break;
            case Op::LineAt: {
                const std::int32_t i = seq.Index();
                if (LineAtOrMark(fast, i) != ref.LineAt(i).value_or("<out of range>")) {
                    return where + ": LineAt";
                }
                break;
            }
            case Op::SplitLines:
                if (seq.OneIn(4)) {
                    const std::string text = a + "\r\n" + b + "\n" + a + "\r";
                    fast.SplitLines(text);
                    ref.SplitLines(text);
                }
                break;
            case Op::SplitRecord:
                if (seq.OneIn(4)) {
                    fast.SplitRecord(a + b);
                    ref.SplitRecord(a + b);
                }
                break;
            case Op::JoinRecord:
                if (fast.JoinRecord() != ref.JoinRecord()) return where + ": JoinRecord";
                break;
            case Op::Reserve:
                // Only a hint: more or fewer lines than the list holds, with
                // its indexes built or not, change nothing that shows.
                fast.ReserveLines(a.size() * 8);
                break;
        }
        if (fast.LineCount() != ref.LineCount()) return where + ": LineCount";
        if (fast.JoinLines() != ref.JoinLines()) return where + ": JoinLines";
    }
    return {};
}

TEST(LineListDifferential, RandomSequencesMatchTheLiteralReference) {
    constexpr std::uint32_t kSequences = 20000;
    for (std::uint32_t seed = 1; seed <= kSequences; ++seed) {
        const std::string difference = RunSequence(seed, 40);
        ASSERT_EQ(difference, "");
    }
}

// The line split looks for breaks a 64-byte block at a time: breaks of every
// kind just before, on and after the edges of the first two blocks.
TEST(LineListDifferential, BreaksAtTheEdgeOfABlock) {
    const std::string_view kBreaks[] = {"\r\n", "\r", "\n", "\n\r", std::string_view("\0x", 2)};
    for (const std::string_view lineBreak : kBreaks) {
        for (std::size_t at = 60; at <= 132; at = at == 68 ? 124 : at + 1) {
            std::string text(at, 'x');
            text += lineBreak;
            text += std::string(at % 7 + 60, 'y');
            text += lineBreak;
            TLineList fast;
            ReferenceLineList ref;
            fast.SplitLines(text);
            ref.SplitLines(text);
            ASSERT_EQ(fast.JoinLines(), ref.JoinLines()) << "break at " << at;
        }
    }
}

// Long name lists: many stores and deletes between lookups, the converter's
// pattern, where the index and the holes of deleted lines matter most.
TEST(LineListDifferential, LongNameListsWithManyDeletions) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        TLineList fast;
        ReferenceLineList ref;
        for (int i = 0; i < 2000; ++i) {
            if (i == round * 40) fast.ReserveLines(static_cast<std::size_t>(round) * 60);
            std::string name = (rng() % 2 ? "N" : "n") + std::to_string(rng() % 300);
            const std::string value = rng() % 4 ? std::to_string(rng() % 10) : "";
            fast.StoreValue(name, value);
            ref.StoreValue(name, value);
            if (rng() % 3 == 0) {
                ASSERT_EQ(fast.LookupValue(name), ref.LookupValue(name)) << "round " << round;
            }
            if (rng() % 50 == 0) {
                const auto at = static_cast<std::int32_t>(rng() % 400);
                ASSERT_EQ(LineAtOrMark(fast, at), ref.LineAt(at).value_or("<out of range>"));
            }
        }
        ASSERT_EQ(fast.JoinLines(), ref.JoinLines()) << "round " << round;
    }
}

}  // namespace
}  // namespace mobconv
