// The chunk reader against the line reader: any file, read in chunks of a
// size taken from the input, each chunk split on its own as a complete text,
// gives the line reader's lines in order; a UTF-8 file that does not convert
// gives the same failure after a first part of them. A reading that ends
// tells its sink the same as the line reader's.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/chunk_reader.h"
#include "records/errors.h"
#include "records/line_reader.h"
#include "records/text/line_split.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/support/told_events.h"

namespace {

struct Read {
    std::vector<std::string> lines;
    std::optional<std::string> failure;
    // What the reading told, when it ended without a failure.
    std::vector<std::string> told;
    bool operator==(const Read&) const = default;
};

Read ByLines(const std::string& path, std::size_t pieceSize) {
    Read read;
    try {
        mobconv::test::ToldEvents events;
        mobconv::LineReader reader(path, pieceSize, events);
        std::string_view line;
        while (reader.Next(line)) read.lines.emplace_back(line);
        read.told = events.told;
    } catch (const mobconv::Exception& e) {
        read.failure = e.Message();
    }
    return read;
}

Read ByChunks(const std::string& path, std::size_t chunkBytes) {
    Read read;
    try {
        mobconv::test::ToldEvents events;
        mobconv::ChunkReader reader(path, chunkBytes, events);
        mobconv::TextChunk chunk;
        while (reader.Next(chunk)) {
            FUZZ_CHECK(chunk.size > 0);
            reader.Decode(chunk);
            mobconv::text::LineCursor cursor;
            std::string_view line;
            while (mobconv::text::NextLine(chunk.Text(), true, cursor, line) ==
                   mobconv::text::LineStep::kLine) {
                read.lines.emplace_back(line);
            }
        }
        reader.TellRead();
        read.told = events.told;
    } catch (const mobconv::Exception& e) {
        read.failure = e.Message();
    }
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const mobconv::fuzz::Scratch scratch;
    FuzzedDataProvider provider(data, size);
    const std::size_t chunkBytes = provider.ConsumeIntegralInRange<std::size_t>(1, 4096);
    const std::string path = scratch.Root() + "text.txt";
    mobconv::fuzz::Write(path, provider.ConsumeRemainingBytesAsString());

    const Read expected = ByLines(path, 1 << 20);
    // The line reader at pieces of that size too, as the differential tests
    // compare them.
    for (const Read& read : {ByChunks(path, chunkBytes), ByLines(path, chunkBytes)}) {
        if (!expected.failure) {
            FUZZ_CHECK(read == expected);
            continue;
        }
        // A UTF-8 file that does not convert: the same failure, after the
        // lines before it that the reads had reached, which depends on how
        // they cut the file.
        FUZZ_CHECK(read.failure == expected.failure);
        const std::vector<std::string>& shorter =
            read.lines.size() < expected.lines.size() ? read.lines : expected.lines;
        const std::vector<std::string>& longer =
            read.lines.size() < expected.lines.size() ? expected.lines : read.lines;
        FUZZ_CHECK(std::equal(shorter.begin(), shorter.end(), longer.begin()));
    }
    return 0;
}
