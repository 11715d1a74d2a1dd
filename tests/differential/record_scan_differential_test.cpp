// The record scanner copies the runs between the bytes that a block mask
// marks, and the line split looks for line breaks the same way. Every mask
// way this processor has (the scalar one, SSE2, AVX2) must mark the same
// bytes, and the scanner must give the fields of the literal
// reference split through each of them, above all where a special byte sits
// at the edge of a 64-byte block.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/text/scan/byte_masks.h"
#include "tests/differential/reference_line_list.h"
#include "tests/differential/scanned_fields.h"

namespace mobconv {
namespace {

using reference::ReferenceLineList;
using test::ScannedFields;

std::vector<std::string> ReferenceFields(std::string_view text) {
    ReferenceLineList list;
    list.SplitRecord(text);
    std::vector<std::string> fields;
    for (std::int32_t i = 0; i < list.LineCount(); ++i) fields.push_back(*list.LineAt(i));
    return fields;
}

void ExpectEveryMaskGivesTheReferenceFields(std::string_view text) {
    const std::vector<std::string> expected = ReferenceFields(text);
    for (const text::scan::Kernels& kernels : text::scan::AvailableKernels()) {
        SCOPED_TRACE(kernels.name);
        EXPECT_EQ(ScannedFields(text, kernels.recordMasks), expected);
    }
}

struct EdgeCase {
    const char* name;
    std::string_view shape;  // placed so that its first byte falls on each place tried
};

// Each shape is tried with its first byte at bytes 61 to 66 of the record,
// and so across the edge between the first and the second block.
constexpr std::array<EdgeCase, 22> kEdgeCases{{
    {"BlankRun", "a   \t b"},
    {"Quote", "\"x y\",z"},
    {"LeadByte", "\x83\x41,\x83"},
    {"LeadByteWithQuoteAsSecond", "\x81\",b"},
    {"LeadByteWithCommaAsSecond", "\x81,b"},
    {"TrailingCommaBlank", "a, "},
    {"TrailingComma", "a,"},
    {"DoubledQuote", "\"a\"\"b\",c"},
    {"UnclosedQuote", "\"ab, c"},
    {"UnclosedQuoteWithPair", "\"a\"\"b"},
    {"TextAfterClosingQuote", "\"a\"b,c"},
    {"QuoteInsidePlainField", "a\"b c"},
    {"FullWidthSpace", "\x81\x40\x81\x40,x"},
    {"HighByteThatLeadsNothing", "\xA0\xFD\xFF,\x80"},
    {"DoubleComma", "a,,b"},
    {"CommaBlankComma", "a, ,b"},
    {"BlanksAroundComma", "a \t, \tb"},
    {"BlankOnlySeparator", "a b"},
    {"LeadingComma", ",a"},
    {"CommaThenQuote", "a,\"b c\""},
    {"CommaThenLeadByte",
     "a, \x83\x41"
     "b"},
    {"FieldLongerThanABlock",
     "0123456789012345678901234567890123456789012345678901234567890123456789,x"},
}};

TEST(RecordScanDifferential, SpecialBytesAtTheEdgeOfABlock) {
    for (const EdgeCase& c : kEdgeCases) {
        for (std::size_t at = 61; at <= 66; ++at) {
            SCOPED_TRACE(std::string(c.name) + " at byte " + std::to_string(at));
            // The filler ends on a plain field, with and without blanks before.
            for (const std::string_view filler : {"1,22,333,", "1, 22, 333, "}) {
                std::string text;
                while (text.size() < at) text += filler;
                text.resize(at, 'z');
                text += c.shape;
                ExpectEveryMaskGivesTheReferenceFields(text);
                ExpectEveryMaskGivesTheReferenceFields(text + ",tail");
            }
        }
    }
}

// The comparisons take the first set for the scalar one, and the scanners
// run the last, the fastest, unless handed another.
TEST(RecordScanDifferential, TheScalarSetComesFirstAndTheLastIsActive) {
    const std::span<const text::scan::Kernels> available = text::scan::AvailableKernels();
    ASSERT_FALSE(available.empty());
    const text::scan::Kernels& scalar = available.front();
    EXPECT_EQ(scalar.name, "scalar");
    EXPECT_EQ(scalar.recordMasks, &text::scan::RecordMasksScalar);
    EXPECT_EQ(scalar.classScan.masks, &text::scan::ClassMasksScalar);
    EXPECT_EQ(scalar.classScan.keep, &text::scan::KeepBytesScalar);
    EXPECT_EQ(scalar.breakMask, &text::scan::BreakMaskScalar);
    EXPECT_EQ(&text::scan::ActiveKernels(), &available.back());
}

// Every kernel set gives the scalar kernel's masks of random blocks and,
// once in a while, of every byte value at every place.
template <class Masks, class Apply>
void ExpectEveryWayMarksTheSameBytes(Masks (*scalar)(const char*), Apply apply) {
    std::mt19937 rng(64);
    std::array<char, text::scan::kBlockSize> block{};
    for (int round = 0; round < 20000; ++round) {
        for (char& c : block) c = static_cast<char>(rng() % 256);
        if (round < 256) {
            for (std::size_t i = 0; i < block.size(); ++i) {
                block[i] = static_cast<char>((static_cast<std::size_t>(round) + i) % 256);
            }
        }
        const Masks expected = scalar(block.data());
        for (const text::scan::Kernels& kernels : text::scan::AvailableKernels()) {
            ASSERT_TRUE(apply(kernels, block.data()) == expected)
                << kernels.name << ", round " << round;
        }
    }
}

TEST(RecordScanDifferential, EveryWayMarksTheSameRecordBytes) {
    ExpectEveryWayMarksTheSameBytes(text::scan::RecordMasksScalar,
                                    [](const text::scan::Kernels& kernels, const char* block) {
                                        return kernels.recordMasks(block);
                                    });
}

TEST(RecordScanDifferential, EveryWayMarksTheSameClasses) {
    ExpectEveryWayMarksTheSameBytes(text::scan::ClassMasksScalar,
                                    [](const text::scan::Kernels& kernels, const char* block) {
                                        return kernels.classScan.masks(block);
                                    });
}

// The bytes that a mask keeps, from random blocks and masks (runs of every
// length among them): every way writes the same bytes.
TEST(RecordScanDifferential, EveryWayKeepsTheSameBytes) {
    std::mt19937_64 rng(8);
    std::array<char, text::scan::kBlockSize + text::scan::kKeepSlack> block{};
    for (int round = 0; round < 20000; ++round) {
        for (char& c : block) c = static_cast<char>(rng() % 256);
        std::uint64_t keep = rng();
        if (round % 4 == 1) keep &= rng();
        if (round % 4 == 2) keep |= rng();
        if (round % 4 == 3) keep = ~std::uint64_t{0} << (rng() % 64) >> (rng() % 64);
        std::string expected;
        for (std::size_t i = 0; i < text::scan::kBlockSize; ++i) {
            if ((keep >> i) & 1) expected += block[i];
        }
        for (const text::scan::Kernels& kernels : text::scan::AvailableKernels()) {
            std::array<char, text::scan::kBlockSize + text::scan::kKeepSlack> out{};
            const char* const end = kernels.classScan.keep(block.data(), keep, out.data());
            ASSERT_EQ(std::string_view(out.data(), static_cast<std::size_t>(end - out.data())),
                      expected)
                << kernels.name << ", round " << round;
        }
    }
}

TEST(RecordScanDifferential, EveryWayMarksTheSameLineBreaks) {
    ExpectEveryWayMarksTheSameBytes(text::scan::BreakMaskScalar,
                                    [](const text::scan::Kernels& kernels, const char* block) {
                                        return kernels.breakMask(block);
                                    });
}

TEST(RecordScanDifferential, RandomRecordsGiveTheReferenceFields) {
    constexpr std::array<std::string_view, 14> kAtoms{
        "a",    "Bc",       ",",        ", ",   " ",     "\t",     "\"",
        "\"\"", "\x83\x41", "\x95\x5C", "\x81", "\x81,", "\x81\"", "12345678901234567890"};
    std::mt19937 rng(932);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int atoms = static_cast<int>(rng() % 40);
        for (int i = 0; i < atoms; ++i) text += kAtoms[rng() % kAtoms.size()];
        SCOPED_TRACE("record: [" + text + "]");
        ExpectEveryMaskGivesTheReferenceFields(text);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace mobconv
