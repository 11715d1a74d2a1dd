// The pipelined lookups against a plain loop over the same lines: every line
// handed out in order with the hash of its name, across batch boundaries and
// in both look-ahead modes; and a read failure raised only after the lines
// read before it, as reading line by line raises it.
#include "jobs/pipelined_lookups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job_test_support.h"
#include "records/line_reader.h"
#include "tests/support/file_call_faults.h"
#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

// A line as the tests keep it: its text, and whether it names something.
struct Kept {
    std::string text;
};

std::optional<std::string_view> KeepLine(Kept& kept, std::string_view line) {
    kept.text = line;
    // Lines that start with "-" name nothing; the others name themselves.
    if (line.starts_with('-')) return std::nullopt;
    return std::string_view(kept.text);
}

// `count` lines, every third naming nothing, half of the others in the list.
std::string Source(int count) {
    std::string source;
    for (int i = 0; i < count; ++i) source += (i % 3 == 2 ? "-" : "N") + std::to_string(i) + "\r\n";
    return source;
}

TLineList ListOfEvenNames(int count) {
    TLineList list;
    for (int i = 0; i < count; i += 2) list.AppendLine("N" + std::to_string(i) + "=v");
    return list;
}

// What a plain loop gives: the lines, and for each that names something,
// whether the list has a value for it.
std::vector<std::string> PlainLoop(const std::string& path, const TLineList& list) {
    std::vector<std::string> seen;
    LineReader reader(path);
    std::string_view line;
    while (reader.Next(line)) {
        Kept kept;
        const auto name = KeepLine(kept, line);
        seen.push_back(kept.text + (name ? (list.LookupValue(*name).empty() ? " -" : " +") : ""));
    }
    return seen;
}

std::vector<std::string> Pipelined(const std::string& path, const TLineList& list,
                                   LookAhead ahead) {
    std::vector<std::string> seen;
    LineReader reader(path);
    auto lines = PipelinedLookups<Kept>(reader, list, ahead, KeepLine);
    while (const auto* line = lines.Next()) {
        const std::string& text = line->record.text;
        seen.push_back(text +
                       (line->hasName ? (list.HasValue(text, line->hash) ? " +" : " -") : ""));
    }
    return seen;
}

TEST(PipelinedLookups, GiveEveryLineInOrderWithItsNamesHash) {
    // Around the batch of 16 lines and the look-ahead of 6 and 3.
    for (const int count : {0, 1, 3, 6, 7, 15, 16, 17, 31, 32, 33, 100}) {
        for (const LookAhead ahead : {LookAhead::Name, LookAhead::NameLineAndText}) {
            SCOPED_TRACE(testing::Message()
                         << count << " lines, ahead " << static_cast<int>(ahead));
            ScratchDir dir;
            dir.Write("in.txt", Source(count));
            const TLineList list = ListOfEvenNames(count);
            const std::vector<std::string> plain = PlainLoop(dir / "in.txt", list);
            EXPECT_EQ(plain.size(), static_cast<std::size_t>(count));
            EXPECT_EQ(Pipelined(dir / "in.txt", list, ahead), plain);
        }
    }
}

constexpr std::string_view kRead = kOnWindows ? "readFile" : "read";

// The lines that a loop handed out before the read failure, and the failure.
struct UpToFailure {
    std::vector<std::string> lines;
    std::string failure;
};

template <class Loop>
UpToFailure RunUntilItFails(const std::string& path, unsigned readsFirst, Loop&& loop) {
    const FaultyFileCalls faults({{kRead, EIO, readsFirst}});
    UpToFailure result;
    try {
        LineReader reader(path, 16);
        loop(reader, result.lines);
        result.failure = "none";
    } catch (const EFOpenError& e) {
        result.failure = e.Message();
    }
    return result;
}

TEST(PipelinedLookups, RaiseAReadFailureAfterTheLinesBeforeIt) {
    ScratchDir dir;
    dir.Write("in.txt", Source(60));
    const TLineList list = ListOfEvenNames(60);
    // Every read of the file in turn fails, the last (which finds the end) too.
    unsigned reads = 0;
    {
        const FaultyFileCalls watched({});
        LineReader reader(dir / "in.txt", 16);
        std::string_view line;
        while (reader.Next(line)) {
        }
        reads = watched.Count(kRead);
    }
    ASSERT_GT(reads, 3U);
    for (unsigned readsFirst = 0; readsFirst < reads; ++readsFirst) {
        SCOPED_TRACE(testing::Message() << readsFirst << " reads first");
        const UpToFailure plain =
            RunUntilItFails(dir / "in.txt", readsFirst, [](LineReader& reader, auto& out) {
                std::string_view line;
                while (reader.Next(line)) out.emplace_back(line);
            });
        const UpToFailure pipelined =
            RunUntilItFails(dir / "in.txt", readsFirst, [&](LineReader& reader, auto& out) {
                auto lines =
                    PipelinedLookups<Kept>(reader, list, LookAhead::NameLineAndText, KeepLine);
                while (const auto* line = lines.Next()) out.push_back(line->record.text);
            });
        EXPECT_NE(plain.failure, "none");
        EXPECT_EQ(pipelined.lines, plain.lines);
        EXPECT_BYTES(plain.failure, pipelined.failure);
    }
}

}  // namespace
}  // namespace mobconv::test
