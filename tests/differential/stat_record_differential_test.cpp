// The converter reads a line in one scan (or none, for a plain line). Here
// random lines are read that way and through the record list, and the flat
// line and the first three fields must agree, failures included.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "jobs/stat_converter.h"
#include "records/errors.h"
#include "records/leading_fields.h"
#include "records/line_list.h"
#include "records/record_scan.h"
#include "records/stat_record.h"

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
        ASSERT_EQ(IsPlainRecord(line) ? line : record.JoinRecord(), record.JoinRecord());
    }
}

}  // namespace
}  // namespace mobconv
