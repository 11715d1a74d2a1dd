// Line split and join. Any bytes split into lines that hold no CR, LF or NUL,
// the lines of a byte-by-byte split, whichever block mask finds the breaks;
// lines without those bytes come back unchanged from a join and a split; and
// the joins of two lists, split as one text, give the lines of both in turn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/line_list.h"
#include "records/text/scan/byte_masks.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using mobconv::TLineList;

std::vector<std::string> LinesOf(const TLineList& list) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < list.LineCount(); ++i) lines.push_back(list.LineAt(i));
    return lines;
}

// The input cut at every LF, with CR and NUL dropped: lines of any content a
// line may have, empty ones included.
std::vector<std::string> CleanLines(std::string_view bytes) {
    std::vector<std::string> lines(1);
    for (const char c : bytes) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r' && c != '\0') {
            lines.back() += c;
        }
    }
    return lines;
}

// The line split byte by byte, as literally as it can be written: the split
// looks for breaks a block mask at a time and must agree with it.
std::vector<std::string> LiteralLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] != '\0') {
        std::string line;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0') {
            line += bytes[i++];
        }
        lines.push_back(line);
        if (i < bytes.size() && bytes[i] == '\r') ++i;
        if (i < bytes.size() && bytes[i] == '\n') ++i;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    TLineList split;
    split.SplitLines(bytes);
    const std::vector<std::string> splitLines = LinesOf(split);
    for (const std::string& line : splitLines) {
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    }
    FUZZ_CHECK(splitLines == LiteralLines(bytes));
    for (std::size_t at = 0; at + mobconv::text::scan::kBlockSize <= size; at += 7) {
        const std::uint64_t scalar = mobconv::text::scan::BreakMaskScalar(bytes.data() + at);
        for (const mobconv::text::scan::Kernels& kernels :
             mobconv::text::scan::AvailableKernels()) {
            FUZZ_CHECK(kernels.breakMask(bytes.data() + at) == scalar);
        }
    }
    TLineList again;
    again.SplitLines(split.JoinLines());
    FUZZ_CHECK(LinesOf(again) == splitLines);

    const std::vector<std::string> clean = CleanLines(bytes);
    TLineList built;
    for (const std::string& line : clean) built.AppendLine(line);
    const std::string joined = built.JoinLines();
    TLineList back;
    back.SplitLines(joined);
    FUZZ_CHECK(LinesOf(back) == clean);

    // A followed by B: the lines of A, then those of B, each unchanged.
    TLineList both;
    both.SplitLines(joined + split.JoinLines());
    std::vector<std::string> expected = clean;
    expected.insert(expected.end(), splitLines.begin(), splitLines.end());
    FUZZ_CHECK(LinesOf(both) == expected);
    return 0;
}
