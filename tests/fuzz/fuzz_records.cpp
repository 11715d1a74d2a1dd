// Record split and join. Any bytes split into a record, and its join into a
// record again, without fault (what malformed text gives is not pinned);
// fields of well-formed code page 932 text come back unchanged from a join
// and a split; and the record scanner gives the same fields through every
// block mask this processor has; and a line that the regular reading takes
// gets, through every class-mask way, the flat line of its fields; and the
// byte searches find, through every way, what the standard library finds.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/leading_fields.h"
#include "records/line_list.h"
#include "records/text/bytes.h"
#include "records/text/code_page.h"
#include "records/text/record_scan.h"
#include "records/text/scan/byte_masks.h"
#include "tests/differential/scanned_fields.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using mobconv::TLineList;
using mobconv::text::IsLeadByte;

std::vector<std::string> LinesOf(const TLineList& list) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < list.LineCount(); ++i) lines.push_back(list.LineAt(i));
    return lines;
}

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// The bytes with every lead byte that lacks a valid second byte dropped.
std::string WellFormed(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!IsLeadByte(c)) {
            out += bytes[i];
        } else if (i + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            out += bytes.substr(i, 2);
            ++i;
        }
    }
    return out;
}

// The fields joined by commas with every quote byte dropped.
std::string FlatOf(const std::vector<std::string>& fields) {
    std::string flat;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0) flat += ',';
        for (const char c : fields[f]) {
            if (c != '"') flat += c;
        }
    }
    return flat;
}

// The regular reading through one way; nullopt when it leaves the line to
// the scan (a flat line it gives is never empty).
std::optional<std::string> RegularFlat(std::string_view line, mobconv::text::scan::ClassScan way) {
    std::string out(line.size() + mobconv::text::kFlatSlack, '\0');
    char* const end = mobconv::text::FlattenRegularRecord(line, out.data(), way);
    if (end == nullptr) return std::nullopt;
    FUZZ_CHECK(end != out.data());
    return std::string(out.data(), static_cast<std::size_t>(end - out.data()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    TLineList record;
    record.SplitRecord(bytes);
    TLineList rejoined;
    rejoined.SplitRecord(record.JoinRecord());
    const std::vector<std::string> scalar =
        mobconv::test::ScannedFields(bytes, mobconv::text::scan::RecordMasksScalar);
    FUZZ_CHECK(LinesOf(record) == scalar);
    for (const mobconv::text::scan::Kernels& kernels : mobconv::text::scan::AvailableKernels()) {
        FUZZ_CHECK(mobconv::test::ScannedFields(bytes, kernels.recordMasks) == scalar);
    }

    const std::optional<std::string> regular =
        RegularFlat(bytes, mobconv::text::scan::AvailableKernels().front().classScan);
    if (regular) FUZZ_CHECK(*regular == FlatOf(scalar));
    for (const mobconv::text::scan::Kernels& kernels : mobconv::text::scan::AvailableKernels()) {
        FUZZ_CHECK(RegularFlat(bytes, kernels.classScan) == regular);
    }

    // The first fields as the name list builder and the survey read them.
    mobconv::LeadingFields leading;
    for (const std::size_t wanted : {std::size_t{1}, std::size_t{3}, std::size_t{9}}) {
        leading.Read(bytes, wanted);
        FUZZ_CHECK(leading.Count() == std::min(wanted, scalar.size()));
        for (std::size_t f = 0; f < leading.Count(); ++f) {
            FUZZ_CHECK(leading.Field(static_cast<std::int32_t>(f)) == scalar[f]);
        }
    }

    FuzzedDataProvider provider(data, size);
    std::vector<std::string> fields(provider.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (std::string& field : fields) field = WellFormed(provider.ConsumeRandomLengthString(64));
    TLineList built;
    for (const std::string& field : fields) built.AppendLine(field);
    TLineList back;
    back.SplitRecord(built.JoinRecord());
    FUZZ_CHECK(LinesOf(back) == fields);

    // A byte of the text and a piece of it (or of the rest of the input) as
    // the pattern, looked for from places the input picks.
    const std::string pattern = provider.ConsumeRandomLengthString(70);
    const std::size_t from = provider.ConsumeIntegralInRange<std::size_t>(0, bytes.size() + 1);
    const std::size_t pieceAt = provider.ConsumeIntegralInRange<std::size_t>(0, bytes.size());
    const std::string_view piece = bytes.substr(pieceAt, pattern.size());
    const char needle = pattern.empty() ? '\0' : pattern[0];
    for (const mobconv::text::bytes::SearchWay& way : mobconv::text::bytes::AvailableSearchWays()) {
        FUZZ_CHECK(way.findByte(bytes, needle, from) == bytes.find(needle, from));
        FUZZ_CHECK(way.findShort(bytes, pattern, from) == bytes.find(pattern, from));
        FUZZ_CHECK(way.findShort(bytes, piece, from) == bytes.find(piece, from));
    }
    FUZZ_CHECK(mobconv::text::bytes::Equal(piece, pattern) == (piece == pattern));
    return 0;
}
