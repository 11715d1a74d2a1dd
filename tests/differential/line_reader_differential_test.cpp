// The piecewise line reader against the whole-text line split: random texts
// full of CR, LF and NUL, read in pieces of every small size so that breaks
// (a CR LF above all) fall across piece boundaries.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "records/line_list.h"
#include "records/line_reader.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace mobconv {
namespace {

std::vector<std::string> SplitWhole(const std::string& text) {
    TLineList list;
    list.SplitLines(text);
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < list.LineCount(); ++i) lines.push_back(list.LineAt(i));
    return lines;
}

std::vector<std::string> ReadPieces(const std::string& path, std::size_t pieceSize) {
    LineReader reader(path, pieceSize);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    return lines;
}

TEST(LineReaderDifferential, PiecesGiveTheLinesOfTheWholeText) {
    const test::ScratchDir dir;
    const std::string path = dir / "text.txt";
    constexpr std::array<std::string_view, 8> kAtoms{
        "a", "bc", "\r", "\n", "\r\n", "\n\r", "\x83\x41", std::string_view("\0", 1)};
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int atoms = static_cast<int>(rng() % 24);
        for (int i = 0; i < atoms; ++i) {
            // NUL now and then only, so most texts run to their end.
            const std::size_t pick = rng() % (rng() % 8 == 0 ? kAtoms.size() : kAtoms.size() - 1);
            text += kAtoms[pick];
        }
        test::WriteFile(path, text);
        const std::vector<std::string> expected = SplitWhole(text);
        for (std::size_t piece = 1; piece <= 9; ++piece) {
            ASSERT_EQ(ReadPieces(path, piece), expected)
                << "round " << round << ", piece " << piece;
        }
        ASSERT_EQ(ReadPieces(path, 1 << 20), expected) << "round " << round;
    }
}

}  // namespace
}  // namespace mobconv
