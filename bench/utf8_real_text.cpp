// mobconv-bench-utf8-real [FILES [SEED]] | --words N: measures the encoding judgement
// (records/input_encoding.h) on short files of real Japanese, in both
// directions: words gathered from the system's Japanese message catalogues
// (the .mo files under share/locale/ja/LC_MESSAGES), made into files of 1,
// 2, 3, 5 and 10 lines in the three input shapes (name source, stat
// database, name list), saved as code page 932 and as UTF-8. Reports how
// many code page 932 files are taken for UTF-8 and how many UTF-8 files are
// found, by kind of word and by number of lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "records/input_encoding.h"
#include "records/platform/cp932.h"
#include "tests/support/cp932_corpus.h"

namespace {

// The translations of one .mo catalogue (UTF-8 ones only).
std::vector<std::string> Translations(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string here; the magic check below then ends
    // with no translations instead of an error.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads a 32-bit little-endian number byte by byte, so neither the host's byte order nor
    // alignment matters. A position too near the end reads as 0.
    const auto word = [&](std::size_t at) -> std::uint32_t {
        if (at + 4 > bytes.size()) return 0;
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    std::vector<std::string> out;
    // This is the magic number of a GNU .mo file in little-endian order. A big-endian catalogue
    // reads as 0xDE120495 here and is passed over, as is a file shorter than four bytes.
    if (word(0) != 0x950412DE) return out;
    // In the .mo header, offset 8 holds the number of strings and offset 16 the position of the
    // table of translations; the table of original strings, at offset 12, is not needed.
    const std::uint32_t count = word(8);
    const std::uint32_t table = word(16);
    for (std::uint32_t i = 0; i < count; ++i) {
        // A table entry takes eight bytes, the length and then the offset of the text: entry 3 has
        // its length at table + 24 and its offset at table + 28.
        const std::uint32_t length = word(table + 8 * i);
        const std::uint32_t offset = word(table + 8 * i + 4);
        // The sum is taken in 64 bits, since two large 32-bit values could wrap round and pass the
        // test. The first entry that reaches past the end stops the reading; those before it are
        // kept.
        if (offset + static_cast<std::uint64_t>(length) > bytes.size()) break;
        // Built by length, not up to a NUL, because plural forms stand in one entry with NULs
        // between them. A NUL belongs to none of the character classes below, so it merely ends a
        // run.
        out.emplace_back(bytes, offset, length);
    }
    return out;
}

// UTF-8 to code points. A bad lead byte or a sequence cut off by the end gives an empty result for
// the whole text, so Gather finds no runs in it.
std::vector<char32_t> Decode(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const mobconv::Utf8Lead lead = mobconv::Utf8LeadOf(b);
        if (lead.length == 0 || i + lead.length > utf8.size()) return {};
        // The mask keeps the payload bits of a lead byte: for length 3 it is 0x0F, so E3 82 A2
        // gives 3, then 0xC2, then 0x30A2 (ア). For length 1 the mask would cut off bit 6, hence
        // the next line takes the byte whole.
        char32_t c = b & (0x7Fu >> lead.length);
        if (lead.length == 1) c = b;
        for (std::size_t k = 1; k < lead.length; ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        out.push_back(c);
        i += lead.length;
    }
    return out;
}

// The inverse of Decode for code points up to U+FFFF. Three bytes are enough because the character
// classes that feed it end at U+FF5E.
std::string Encode(const std::vector<char32_t>& points) {
    std::string out;
    for (const char32_t c : points) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The long vowel mark U+30FC counts as katakana, but the middle dot U+30FB does not: it is
// punctuation below, so it splits a katakana run and may stand inside a mixed one.
bool IsKatakana(char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; }
bool IsHiragana(char32_t c) { return c >= 0x3041 && c <= 0x3096; }
// U+3005 is the repetition mark 々, which is written as part of kanji words.
bool IsKanji(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || c == 0x3005; }
// Starts after the ideographic space U+3000, so that space ends a run of any kind.
bool IsJapanesePunctuation(char32_t c) { return (c >= 0x3001 && c <= 0x303F) || c == 0x30FB; }
// The full-width forms of ASCII 0x21 to 0x7E; half-width katakana lie above this range.
bool IsFullwidth(char32_t c) { return c >= 0xFF01 && c <= 0xFF5E; }
bool IsLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Full-width katakana and their half-width forms (with the voicing marks
// apart, as the half-width forms write them).
const char kFullKana[] =
    "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノ"
    "ハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロワヲンヴー・";
// Matched to kFullKana by position alone, so the two lists must be changed together. The bars are
// needed because a voiced kana takes two characters here, as ガ becomes ｶﾞ.
const char kHalfKana[] =
    "ｧ|ｱ|ｨ|ｲ|ｩ|ｳ|ｪ|ｴ|ｫ|ｵ|ｶ|ｶﾞ|ｷ|ｷﾞ|ｸ|ｸﾞ|ｹ|ｹﾞ|ｺ|ｺﾞ|ｻ|ｻﾞ|ｼ|ｼﾞ|ｽ|ｽﾞ|ｾ|ｾﾞ|ｿ|ｿﾞ|ﾀ|ﾀﾞ|ﾁ|ﾁﾞ|ｯ|"
    "ﾂ|ﾂﾞ|ﾃ|ﾃﾞ|ﾄ|ﾄﾞ|ﾅ|ﾆ|ﾇ|ﾈ|ﾉ|ﾊ|ﾊﾞ|ﾊﾟ|ﾋ|ﾋﾞ|ﾋﾟ|ﾌ|ﾌﾞ|ﾌﾟ|ﾍ|ﾍﾞ|ﾍﾟ|ﾎ|ﾎﾞ|ﾎﾟ|ﾏ|ﾐ|ﾑ|ﾒ|ﾓ|ｬ|ﾔ|ｭ|"
    "ﾕ|ｮ|ﾖ|ﾗ|ﾘ|ﾙ|ﾚ|ﾛ|ﾜ|ｦ|ﾝ|ｳﾞ|ｰ|･";

// Walks both lists in step. Searching for the bar by byte is sound, since no byte of a multi-byte
// UTF-8 character is below 0x80. The last piece has no bar after it, so it takes the rest of the
// string and ends the loop.
std::map<char32_t, std::string> HalfwidthTable() {
    std::map<char32_t, std::string> table;
    const std::vector<char32_t> full = Decode(kFullKana);
    std::string half = kHalfKana;
    std::size_t i = 0;
    for (std::size_t from = 0; i < full.size(); ++i) {
        const std::size_t bar = half.find('|', from);
        table[full[i]] = half.substr(from, bar == std::string::npos ? bar : bar - from);
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return table;
}

struct Pools {
    std::map<std::string, std::vector<std::string>> byKind;  // UTF-8 words
};

// Runs of code points of one class from the catalogues' translations.
Pools Gather(const std::filesystem::path& folder, std::size_t& catalogues) {
    // Sets drop the words that several catalogues share and keep the rest sorted, so the order in
    // which the folder is listed has no influence on which word a random index picks.
    std::map<std::string, std::set<std::string>> found;
    const std::map<char32_t, std::string> half = HalfwidthTable();
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty loop and so empty pools,
    // not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".mo") continue;
        ++catalogues;
        for (const std::string& text : Translations(entry.path())) {
            const std::vector<char32_t> points = Decode(text);
            // Cuts the text into the longest possible runs of characters that `in` accepts and
            // stores those of least to most characters that `keep` approves. A run that is too
            // long is dropped whole, not shortened.
            const auto runs = [&](auto&& in, std::size_t least, std::size_t most,
                                  const std::string& kind, auto&& keep) {
                std::vector<char32_t> run;
                const auto end = [&] {
                    if (run.size() >= least && run.size() <= most && keep(run)) {
                        found[kind].insert(Encode(run));
                    }
                    run.clear();
                };
                for (const char32_t c : points) {
                    if (in(c)) {
                        run.push_back(c);
                    } else {
                        end();
                    }
                }
                // Closes a run that reaches the end of the text, where no other character follows
                // to end it.
                end();
            };
            const auto any = [](const std::vector<char32_t>&) { return true; };
            runs(IsKatakana, 2, 12, "katakana", any);
            runs(IsKanji, 2, 8, "kanji", any);
            runs(
                [](char32_t c) {
                    return IsKatakana(c) || IsHiragana(c) || IsKanji(c) ||
                           IsJapanesePunctuation(c) || IsLetter(c) || IsFullwidth(c);
                },
                2, 12, "mixed",
                [](const std::vector<char32_t>& run) {
                    // Letters and digits alone are no evidence of Japanese: "Windows" is dropped,
                    // "OKボタン" is kept.
                    bool japanese = false;
                    for (const char32_t c : run) japanese |= !IsLetter(c);
                    return japanese;
                });
            runs([](char32_t c) { return IsFullwidth(c) || IsKatakana(c) || IsKanji(c); }, 2, 12,
                 "full-width",
                 [](const std::vector<char32_t>& run) {
                     for (const char32_t c : run) {
                         if (IsFullwidth(c)) return true;
                     }
                     return false;
                 });
            // The callback stores the converted word itself and returns false, so that `runs` does
            // not add the full-width original under this kind. The limits count full-width
            // characters, so a word of 12 voiced kana becomes 24 half-width ones.
            runs(IsKatakana, 2, 12, "half-width", [&](const std::vector<char32_t>& run) {
                std::string halfwidth;
                for (const char32_t c : run) {
                    const auto at = half.find(c);
                    // A katakana without an entry in the table, such as ヶ, rules out the whole
                    // word.
                    if (at == half.end()) return false;
                    halfwidth += at->second;
                }
                found["half-width"].insert(halfwidth);
                return false;
            });
        }
    }
    // Full-width forms are rare in catalogues: ASCII words of them as well.
    for (const std::string& word : found["mixed"]) {
        // Inserting into the "full-width" set leaves the "mixed" set being walked untouched, and a
        // map keeps its references valid when a key is added.
        std::vector<char32_t> wide;
        bool letters = false;
        for (const char32_t c : Decode(word)) {
            letters |= IsLetter(c);
            // Full-width forms lie 0xFEE0 above their ASCII characters: 'A' (0x41) becomes U+FF21.
            wide.push_back(IsLetter(c) ? c + 0xFEE0 : c);
        }
        if (letters) found["full-width"].insert(Encode(wide));
    }
    Pools pools;
    for (const auto& [kind, words] : found) {
        for (const std::string& word : words) {
            // Only words that code page 932 holds, as a Windows editor saves them.
            if (mobconv::platform::Cp932ToUtf8(mobconv::platform::Utf8ToCp932(word)) == word) {
                // A word that code page 932 cannot hold comes back changed from the round trip and
                // is left out. A kind appears in the pools only once a word of it has passed.
                pools.byKind[kind].push_back(word);
            }
        }
    }
    return pools;
}

// Line n of a file in one of the three shapes; for n = 0 they begin "1000,MOB0,", "1000,MOB0,Mob
// 0," and "MOB0=". All but the word is ASCII, so the word alone decides the judgement. The
// gathered words hold no comma, blank or quote and need no quoting.
std::string Line(int shape, std::size_t n, const std::string& word) {
    const std::string id = std::to_string(1000 + n);
    const std::string name = "MOB" + std::to_string(n);
    if (shape == 0) return id + "," + name + "," + word + ",5\r\n";
    if (shape == 1) return id + "," + name + ",Mob " + std::to_string(n) + "," + word + ",1,50\r\n";
    return name + "=" + word + "\r\n";
}

}  // namespace

// `--words N`: N words of each kind, as the header of test words that
// scripts/make-real-words.sh writes.
int PrintWords(const Pools& pools, std::size_t count) {
    std::printf(
        "// Words of real Japanese, gathered from the system's message catalogues by\n"
        "// scripts/make-real-words.sh (mobconv-bench-utf8-real --words): the fixtures\n"
        "// of the tests of inputs in other encodings. Made by the script; not edited.\n"
        "#pragma once\n\n#include <string_view>\n\nnamespace mobconv::test {\n\n"
        "struct RealWords {\n    std::string_view kind;\n    std::string_view words[%zu];\n"
        "};\n\ninline constexpr RealWords kRealWords[] = {\n",
        count);
    // The fixed seed makes the choice repeatable for the same catalogues. Words are drawn without
    // being removed, so one can occur twice in a row of the table.
    mobconv::test::CorpusRandom random(932);
    for (const auto& [kind, words] : pools.byKind) {
        std::printf("    {\"%s\", {", kind.c_str());
        for (std::size_t i = 0; i < count && !words.empty(); ++i) {
            // The words can go into a string literal unescaped: their only ASCII characters are
            // letters and digits.
            std::printf("%s\"%s\"", i == 0 ? "" : ", ", words[random.Below(words.size())].c_str());
        }
        std::printf("}},\n");
    }
    std::printf("};\n\n}  // namespace mobconv::test\n");
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--words") {
        // Gather needs the counter, but it is not printed here, because standard output is the
        // header itself.
        std::size_t catalogues = 0;
        const char* folder = std::getenv("MOBCONV_JA_CATALOGUES");
        return PrintWords(
            Gather(folder != nullptr ? folder : "/usr/share/locale/ja/LC_MESSAGES", catalogues),
            static_cast<std::size_t>(std::atol(argv[2])));
    }
    // FILES counts per kind, line count and shape, so with the default of 2000 each row of the
    // table covers 6000 files.
    const long files = argc > 1 ? std::atol(argv[1]) : 2000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 932;
    std::size_t catalogues = 0;
    const char* folder = std::getenv("MOBCONV_JA_CATALOGUES");
    const Pools pools =
        Gather(folder != nullptr ? folder : "/usr/share/locale/ja/LC_MESSAGES", catalogues);
    std::printf("Words from %zu catalogues:", catalogues);
    for (const auto& [kind, words] : pools.byKind)
        std::printf(" %s %zu,", kind.c_str(), words.size());
    std::printf("\n%ld files per kind, line count and shape; seed %llu\n\n", files, seed);
    std::printf("| Words | Lines | Files | Code page 932 taken for UTF-8 | UTF-8 found |\n");
    std::printf("|---|--:|--:|--:|--:|\n");
    // One generator serves all rows in turn, so a change to the kinds, line counts or shapes also
    // changes the files drawn after it.
    mobconv::test::CorpusRandom random(seed);
    long misjudged = 0;
    long missedMultiLine = 0;
    long oneLine = 0, oneLineFound = 0;
    for (const auto& [kind, words] : pools.byKind) {
        if (words.empty()) continue;
        for (const std::size_t lines :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{10}}) {
            long count = 0, taken = 0, found = 0;
            for (int shape = 0; shape < 3; ++shape) {
                for (long f = 0; f < files; ++f) {
                    std::string utf8;
                    for (std::size_t n = 0; n < lines; ++n) {
                        utf8 += Line(shape, n, words[random.Below(words.size())]);
                    }
                    // Both encodings are made from the same text, so the two counts of a row are
                    // about the same content.
                    const std::string cp932 = mobconv::platform::Utf8ToCp932(utf8);
                    ++count;
                    taken += mobconv::IsUtf8Text(cp932);
                    found += mobconv::IsUtf8Text(utf8);
                }
            }
            misjudged += taken;
            // One-line files are reported as a rate of their own; only longer UTF-8 files that
            // were not found count as missed.
            if (lines == 1) {
                oneLine += count;
                oneLineFound += found;
            } else {
                missedMultiLine += count - found;
            }
            std::printf("| %s | %zu | %ld | %ld | %ld (%.2f %%) |\n", kind.c_str(), lines, count,
                        taken, found,
                        100.0 * static_cast<double>(found) / static_cast<double>(count));
        }
    }
    std::printf(
        "\nCode page 932 taken for UTF-8: %ld; one-line UTF-8 found: %.2f %%; files of two "
        "lines or more missed: %ld\n",
        misjudged, 100.0 * static_cast<double>(oneLineFound) / static_cast<double>(oneLine),
        missedMultiLine);
    // Only code page 932 text taken for UTF-8 makes the run fail; missed UTF-8 files are reported
    // but leave the exit status at 0.
    return misjudged == 0 ? 0 : 1;
}
