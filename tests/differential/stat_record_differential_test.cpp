// The converter reads a regular line from its class masks and any other
// line in one scan. Here random lines are read that way and through the
// record list, and the flat line and the first three fields must agree,
// failures included; and the regular reading through every class-mask way
// this processor has must take the lines it should, above all where a
// blank, a comma, a quote or a lead byte sits at the edge of a 64-byte
// block, and give the record list's flat line for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>

#include "jobs/stat_converter.h"
#include "jobs/stat_record.h"
#include "records/errors.h"
#include "records/leading_fields.h"
#include "records/line_list.h"
#include "records/text/record_scan.h"
#include "records/text/scan/byte_masks.h"

namespace mobconv {
namespace {

constexpr std::array<std::string_view, 14> kAtoms{"a",    "B",     ",",      ",",        " ",
                                                  "\t",   "\"",    "\"\"",   "\x83\x41", "\x95\x5C",
                                                  "\x81", "\x81,", "\x81\"", "xyz"};

std::string FieldOrFailure(const StatRecord& stat, std::int32_t index) {
    try {
        return std::string(stat.Field(index));
    } catch (const EStringListError& failure) {
        return "failure: " + failure.Message();
    }
}

std::string FieldOrFailure(const TLineList& record, std::int32_t index) {
    try {
        return record.LineAt(index);
    } catch (const EStringListError& failure) {
        return "failure: " + failure.Message();
    }
}

TEST(StatRecordDifferential, OneScanAgreesWithTheRecordList) {
    std::mt19937 rng(11);
    StatRecord stat;
    TLineList record;
    for (int round = 0; round < 200000; ++round) {
        std::string line;
        const int atoms = static_cast<int>(rng() % 9);
        for (int i = 0; i < atoms; ++i) line += kAtoms[rng() % kAtoms.size()];
        stat.Read(line);
        record.SplitRecord(line);
        SCOPED_TRACE("line: [" + line + "]");
        ASSERT_EQ(stat.Flat(), ReplaceAll(record.JoinRecord(), "\"", ""));
        for (std::int32_t f = 0; f < 3; ++f) {
            ASSERT_EQ(FieldOrFailure(stat, f), FieldOrFailure(record, f)) << "field " << f;
        }
    }
}

// The flat line by the record list: its join with every quote dropped.
std::string ListFlat(std::string_view line) {
    TLineList record;
    record.SplitRecord(line);
    return ReplaceAll(record.JoinRecord(), "\"", "");
}

// The regular reading's flat line through one way, or nullopt when it
// leaves the line to the scan.
std::optional<std::string> RegularFlat(std::string_view line, text::scan::ClassScan way) {
    std::string out(line.size() + text::kFlatSlack, '\0');
    char* const end = text::FlattenRegularRecord(line, out.data(), way);
    if (end == nullptr) return std::nullopt;
    return std::string(out.data(), static_cast<std::size_t>(end - out.data()));
}

// Through every way: taken exactly when `regular` says, with the record
// list's flat line; and the converter's reading agrees with the list.
void ExpectRegularReading(std::string_view line, bool regular) {
    const std::string flat = ListFlat(line);
    for (const text::scan::Kernels& kernels : text::scan::AvailableKernels()) {
        SCOPED_TRACE(kernels.name);
        const std::optional<std::string> got = RegularFlat(line, kernels.classScan);
        ASSERT_EQ(got.has_value(), regular);
        if (got) {
            EXPECT_EQ(*got, flat);
        }
    }
    StatRecord stat;
    stat.Read(line);
    TLineList record;
    record.SplitRecord(line);
    EXPECT_EQ(stat.Flat(), flat);
    for (std::int32_t f = 0; f < 3; ++f) {
        EXPECT_EQ(FieldOrFailure(stat, f), FieldOrFailure(record, f)) << "field " << f;
    }
}

struct RegularCase {
    const char* name;
    std::string_view shape;
    bool regular;          // the shape after a separator, ending the line
    bool regularWithTail;  // the same with ", tail" after it
};

// Each shape is tried with its first byte at bytes 62 to 66 and 126 to 130
// of the line, across the edges of the first blocks, after a field of 'z'
// and a comma with or without a blank.
constexpr std::array<RegularCase, 33> kRegularCases{{
    {"PlainField", "b", true, true},
    {"BlankRunAfterComma", ",   \t b", true, true},
    {"BlankRunWithoutComma", "a \t b", false, false},
    {"Comma", ",b", true, true},
    {"DoubleComma", ",,b", true, true},
    {"CommaBlankComma", ", ,b", true, true},
    {"BlankBeforeComma", "a ,b", false, false},
    {"TrailingComma", "a,", true, true},
    {"TrailingCommaBlank", "a, ", false, true},
    {"TrailingBlank", "a ", false, false},
    {"LeadByteBeforeBlank", "\x83 b", false, false},
    {"LeadByteBeforeComma", "\x83,b", false, false},
    {"LeadByteBeforeQuote", "\x83\"b", false, false},
    {"LeadBytePairBeforeComma", "\x83\x83,b", true, true},
    {"LeadByteTripleBeforeComma", "\x83\x83\x83,b", false, false},
    {"KanaWithLeadClassSecondBeforeComma", "\x83\x88,b", true, true},
    {"LeadByteAsLastByte", "a\x83", true, false},
    {"HighBytesThatLeadNothing", "\x80\xA0\xFD\xFE\xFF,b", true, true},
    {"FullWidthSpace", "\x81\x40\x81\x40,x", true, true},
    {"QuotedField", "\"x y\",z", true, true},
    {"QuotedFieldEndsTheLine", "\"x \x83\x41 y\"", true, true},
    {"EmptyQuotedField", "\"\",c", true, true},
    {"SecondByteBlankInQuotes", "\"\x83 b\"", false, false},
    {"LeadByteBeforeClosingQuote", "\"\x83\",b", false, false},
    {"DoubledQuote", "\"a\"\"b\",c", false, false},
    {"UnclosedQuote", "\"ab, c", false, false},
    {"TextAfterClosingQuote", "\"a\"b,c", false, false},
    {"BlankAfterClosingQuote", "\"a\" ,c", false, false},
    {"QuoteInsidePlainField", "a\"b c", false, false},
    {"CommaInsideQuotes", "\"a,b\"", false, false},
    {"FieldLongerThanABlock",
     "0123456789012345678901234567890123456789012345678901234567890123456789,x", true, true},
    {"QuotedFieldLongerThanABlock",
     "\"0123456789 0123456789 0123456789 0123456789 0123456789 0123456789 0123\",x", true, true},
    {"BlanksOnlyAfterComma", ", \t ", false, true},
}};

TEST(StatRecordDifferential, RegularReadingAtTheEdgesOfABlock) {
    for (const RegularCase& c : kRegularCases) {
        for (const std::size_t first : {std::size_t{62}, std::size_t{126}}) {
            for (std::size_t at = first; at <= first + 4; ++at) {
                for (const std::string_view separator : {",", ", "}) {
                    SCOPED_TRACE(std::string(c.name) + " at byte " + std::to_string(at) +
                                 " after [" + std::string(separator) + "]");
                    std::string line(at - separator.size(), 'z');
                    line += separator;
                    line += c.shape;
                    ExpectRegularReading(line, c.regular);
                    ExpectRegularReading(line + ", tail", c.regularWithTail);
                }
            }
        }
    }
}

// Whole lines, for the rules at a line's ends.
TEST(StatRecordDifferential, RegularReadingAtTheEndsOfALine) {
    const std::array<std::pair<std::string_view, bool>, 17> lines{{
        {"", false},  // no field: the flat line is empty
        {" \t", false},
        {"\"\"", false},  // one empty field: the flat line is empty too
        {"\"\",", true},
        {",", true},
        {",,", true},
        {",a", true},
        {" a", true},
        {" \t a, b", true},
        {", ", false},
        {"a, ", false},
        {"a ", false},
        {"a,b", true},
        {"\x83", true},
        {"\x83,", false},
        {"\"a b\"", true},
        {"\"a b", false},
    }};
    for (const auto& [line, regular] : lines) {
        SCOPED_TRACE("line: [" + std::string(line) + "]");
        ExpectRegularReading(line, regular);
    }
}

// Random lines of the database's shape, with a blank, a comma, a quote or a
// lead byte thrown in now and then, over several blocks: every way takes
// the same lines and gives the record list's flat line for them.
TEST(StatRecordDifferential, RegularReadingOfRandomLines) {
    constexpr std::array<std::string_view, 9> kFields{"1001",
                                                      "MOB_000001",
                                                      "\"Timori Archer\"",
                                                      "Riixdraka",
                                                      "\x83\x88\x83\x41",
                                                      "\x95\x5C",
                                                      "\"\x81\x40\x83\x5C\"",
                                                      "",
                                                      "\"\""};
    constexpr std::array<std::string_view, 8> kNoise{" ",     ",",  "\"",     "\x81",
                                                     "\x81,", "\t", "\x83\"", "\x83 "};
    std::mt19937 rng(64);
    for (int round = 0; round < 20000; ++round) {
        const std::string_view separator = rng() % 2 == 0 ? ", " : ",";
        std::string line;
        const int fields = 1 + static_cast<int>(rng() % 60);
        for (int f = 0; f < fields; ++f) {
            if (f > 0) line += separator;
            line += kFields[rng() % kFields.size()];
            if (rng() % 16 == 0) line += kNoise[rng() % kNoise.size()];
        }
        SCOPED_TRACE("line: [" + line + "]");
        const std::string flat = ListFlat(line);
        const std::optional<std::string> scalar =
            RegularFlat(line, text::scan::AvailableKernels().front().classScan);
        if (scalar) {
            ASSERT_EQ(*scalar, flat);
        }
        for (const text::scan::Kernels& kernels : text::scan::AvailableKernels()) {
            ASSERT_EQ(RegularFlat(line, kernels.classScan), scalar) << kernels.name;
        }
    }
}

// The survey and the name list builder read only a record's first fields.
TEST(LeadingFieldsDifferential, FirstFieldsAgreeWithTheRecordList) {
    std::mt19937 rng(12);
    LeadingFields leading;
    TLineList record;
    for (int round = 0; round < 100000; ++round) {
        std::string line;
        const int atoms = static_cast<int>(rng() % 9);
        for (int i = 0; i < atoms; ++i) line += kAtoms[rng() % kAtoms.size()];
        const auto wanted = static_cast<std::size_t>(rng() % 7);
        leading.Read(line, wanted);
        record.SplitRecord(line);
        SCOPED_TRACE("line: [" + line + "], fields wanted: " + std::to_string(wanted));
        ASSERT_EQ(leading.Count(), std::min(wanted, static_cast<std::size_t>(record.LineCount())));
        for (std::size_t f = 0; f < leading.Count(); ++f) {
            ASSERT_EQ(leading.Field(static_cast<std::int32_t>(f)),
                      record.LineAt(static_cast<std::int32_t>(f)));
        }
        ASSERT_EQ(text::IsPlainRecord(line) ? line : record.JoinRecord(), record.JoinRecord());
    }
}

}  // namespace
}  // namespace mobconv
