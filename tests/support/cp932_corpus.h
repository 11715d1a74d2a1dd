// Random code page 932 text of the kinds that ordinary Japanese files hold,
// for measuring the UTF-8 detection rule on them: every JIS X 0208
// character, runs of half-width katakana, the characters of NEC row 13, of
// the NEC-selected and of the IBM extensions, mixed with ASCII words,
// numbers, commas, blanks and line breaks. Seeded, so that a seed always
// gives the same files. Header-only: the records tests and the benchmark
// share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/cp932_characters.h"

namespace mobconv::test {

// The ordinary double-byte characters of the code page, by where they come
// from.
struct Cp932Pools {
    std::vector<std::string> jis;        // JIS X 0208: leads 0x81-0x84, 0x88-0x9F, 0xE0-0xEA
    std::vector<std::string> necRow13;   // lead 0x87
    std::vector<std::string> necIbm;     // NEC-selected IBM extensions: leads 0xED, 0xEE
    std::vector<std::string> ibm;        // IBM extensions: leads 0xFA-0xFC
    std::vector<std::string> halfwidth;  // half-width katakana 0xA1-0xDF, one byte each

    static Cp932Pools Make() {
        Cp932Pools pools;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!cp932::IsOrdinaryPair(static_cast<unsigned char>(lead),
                                           static_cast<unsigned char>(trail))) {
                    continue;
                }
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                if (lead == 0x87) {
                    pools.necRow13.push_back(pair);
                } else if (lead == 0xED || lead == 0xEE) {
                    pools.necIbm.push_back(pair);
                } else if (lead >= 0xFA) {
                    pools.ibm.push_back(pair);
                } else {
                    pools.jis.push_back(pair);
                }
            }
        }
        for (unsigned byte = 0xA1; byte <= 0xDF; ++byte) {
            pools.halfwidth.push_back(std::string(1, static_cast<char>(byte)));
        }
        return pools;
    }
};

// splitmix64.
class CorpusRandom {
  public:
    explicit CorpusRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

  private:
    std::uint64_t state_;
};

// One random file of `lines` lines: records of ASCII fields and Japanese
// fields, each Japanese field a mix of runs from every pool.
inline std::string RandomCp932File(const Cp932Pools& pools, CorpusRandom& random,
                                   std::size_t lines) {
    static constexpr const char* kWords[] = {"PORING", "Lunatic", "mob",  "1001", "52",
                                             "x",      "A_B",     "Fire", "",     "0"};
    const auto pick = [&](const std::vector<std::string>& pool) -> const std::string& {
        return pool[random.Below(pool.size())];
    };
    std::string text;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t fields = 1 + random.Below(6);
        for (std::size_t field = 0; field < fields; ++field) {
            if (field > 0) text += random.Below(4) == 0 ? ", " : ",";
            if (random.Below(2) == 0) {
                text += kWords[random.Below(std::size(kWords))];
                continue;
            }
            const std::size_t runs = 1 + random.Below(3);
            for (std::size_t run = 0; run < runs; ++run) {
                const std::size_t kind = random.Below(10);
                const std::size_t length = 1 + random.Below(kind < 6 ? 6 : 4);
                for (std::size_t i = 0; i < length; ++i) {
                    if (kind < 5) {
                        text += pick(pools.jis);
                    } else if (kind < 7) {
                        text += pick(pools.halfwidth);
                    } else if (kind == 7) {
                        text += pick(pools.necRow13);
                    } else if (kind == 8) {
                        text += pick(pools.necIbm);
                    } else {
                        text += pick(pools.ibm);
                    }
                }
                if (random.Below(4) == 0) text += kWords[random.Below(std::size(kWords))];
            }
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace mobconv::test
