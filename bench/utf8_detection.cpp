// mobconv-bench-utf8 [FILES [SEED]]: measures the UTF-8 detection rule
// (records/input_encoding.h) on random code page 932 files of ordinary text
// (tests/support/cp932_corpus.h) and on their UTF-8 forms: how many code page
// 932 files are taken for UTF-8 (the misjudgements: random characters can
// make UTF-8 read as code page 932, which the rule takes for UTF-8), how
// many are valid as both (judged by what the readings give), and how many
// UTF-8 forms of the files that are not ASCII are found, by the number of
// lines of a file. Then the judge's speed on ASCII, which it reads to the
// end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "records/input_encoding.h"
#include "records/platform/cp932.h"
#include "tests/support/cp932_corpus.h"

namespace {

bool ValidAsBoth(const std::string& text) {
    mobconv::EncodingJudge judge;
    judge.Add(text);
    judge.Finish();
    // Valid as both: no line was evidence of either encoding.
    return judge.ValidAsBoth();
}

double SecondsFor(const std::string& text, int rounds) {
    volatile bool sink = false;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) sink = mobconv::IsUtf8Text(text);
    const auto end = std::chrono::steady_clock::now();
    static_cast<void>(sink);
    return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long files = argc > 1 ? std::atol(argv[1]) : 1000000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 932;
    const mobconv::test::Cp932Pools pools = mobconv::test::Cp932Pools::Make();
    mobconv::test::CorpusRandom random(seed);

    constexpr int kBuckets = 6;
    const std::size_t lineCounts[kBuckets] = {1, 2, 3, 5, 10, 50};
    std::printf("Random files: %ld per line count, seed %llu\n\n", files / kBuckets, seed);
    std::printf(
        "| Lines | Files | ASCII only | CP932 taken for UTF-8 | CP932 valid as both | UTF-8 found "
        "(of the files not ASCII) |\n");
    std::printf("|--:|--:|--:|--:|--:|--:|\n");
    long totalMisjudged = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        long misjudged = 0, validUtf8 = 0, found = 0, ascii = 0;
        const long count = files / kBuckets;
        for (long i = 0; i < count; ++i) {
            const std::string cp932 =
                mobconv::test::RandomCp932File(pools, random, lineCounts[bucket]);
            if (mobconv::IsAscii(cp932)) {
                ++ascii;
                continue;
            }
            if (mobconv::IsUtf8Text(cp932)) ++misjudged;
            if (ValidAsBoth(cp932)) ++validUtf8;
            if (mobconv::IsUtf8Text(mobconv::platform::Cp932ToUtf8(cp932))) ++found;
        }
        totalMisjudged += misjudged;
        const auto percent = [&](long part) {
            return 100.0 * static_cast<double>(part) / static_cast<double>(count);
        };
        const auto ofJapanese = [&](long part) {
            return 100.0 * static_cast<double>(part) / static_cast<double>(count - ascii);
        };
        std::printf("| %zu | %ld | %ld | %ld (%.4f %%) | %ld (%.4f %%) | %ld (%.2f %%) |\n",
                    lineCounts[bucket], count, ascii, misjudged, percent(misjudged), validUtf8,
                    percent(validUtf8), found, ofJapanese(found));
    }
    std::printf("\nMisjudged in all: %ld of %ld\n\n", totalMisjudged, files / kBuckets * kBuckets);

    std::string ascii;
    while (ascii.size() < (std::size_t{64} << 20)) ascii += "1001,PORING,Poring,1,50,0,27,20,1\r\n";
    const double asciiSeconds = SecondsFor(ascii, 10);
    // Code page 932 text with Japanese in it is decided at its first
    // non-ASCII character, whatever its size.
    std::printf("Judge: %.0f MB/s on ASCII (64 MiB, 10 rounds)\n",
                10 * static_cast<double>(ascii.size()) / asciiSeconds / 1e6);
    return totalMisjudged == 0 ? 0 : 1;
}
