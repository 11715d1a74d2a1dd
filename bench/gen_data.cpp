// mobconv-bench-gen: writes a synthetic, seeded data set for the benchmark.
//
//   mobconv-bench-gen COUNT SEED DIR
//
// DIR receives, in code page 932 with CR LF line ends:
//   mob_stat_db.txt   COUNT records of 57 fields (English stat database)
//   mob_names.txt     id,KEY,Japanese name for most keys (the name source)
//   mob_jp.txt        KEY=Japanese name, as the name list builder writes it
//   database/         the eight files that the survey reads
// and last the marker file that tells the runner the set is complete.
// The same COUNT and SEED always give the same bytes.

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "bench/bench_data.h"
#include "records/platform/cp932.h"

namespace fs = std::filesystem;

namespace {

// splitmix64: tiny and fast, and the same stream on every platform for a seed.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n); the modulo bias is far below anything a benchmark notices.
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    std::uint64_t Between(std::uint64_t lo, std::uint64_t hi) { return lo + Below(hi - lo + 1); }
    bool PerMille(std::uint64_t share) { return Below(1000) < share; }
    // Spread like game stats: as many 2-digit values as 5-digit ones. Integer
    // only, so that no libm rounding can change the bytes between machines.
    std::uint64_t Digits(unsigned min_digits, unsigned max_digits) {
        const auto digits = static_cast<unsigned>(Between(min_digits, max_digits));
        std::uint64_t low = 1;
        for (unsigned d = 1; d < digits; ++d) low *= 10;
        return Between(digits == 1 ? 0 : low, low * 10 - 1);
    }

  private:
    std::uint64_t state_;
};

// A seed for one named item (a name, a file), independent of the order of generation.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t salt, std::uint64_t item) {
    Rng rng(seed ^ (salt * 0xD1B54A32D192ED03ULL) ^ (item * 0x8CB92BA72F3D8DD7ULL));
    return rng.Next();
}

// A file written under a temporary name and renamed over its real name only
// when complete, so a failed or interrupted run leaves no half-written file.
class OutFile {
  public:
    explicit OutFile(fs::path path) : path_(std::move(path)), part_(path_) {
        part_ += ".part";
        file_ = std::fopen(part_.c_str(), "wb");
        if (file_ == nullptr) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot create " + part_.string());
        }
        buf_.reserve(kFlushAt + 4096);
    }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    ~OutFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
            std::error_code ignored;
            fs::remove(part_, ignored);
        }
    }

    void Put(std::string_view text) { buf_.append(text); }
    void Put(char c) { buf_.push_back(c); }
    void Num(std::uint64_t value) {
        std::array<char, 24> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        buf_.append(digits.data(), end);
    }
    void Comma() { buf_.append(separator_); }
    // Some lines of hand-kept files have a blank after every comma; the
    // record rules drop such blanks.
    void SetSeparator(std::string_view separator) { separator_ = separator; }
    void EndLine() {
        buf_.append("\r\n");
        ++lines_;
        if (buf_.size() >= kFlushAt) Flush();
    }
    // A field that holds a blank goes in double quotes, as the record rules
    // want it; our names never hold a double quote or a comma.
    void Field(std::string_view text) {
        if (text.find(' ') == std::string_view::npos) {
            Put(text);
        } else {
            Put('"');
            Put(text);
            Put('"');
        }
    }

    void Close() {
        Flush();
        std::FILE* file = std::exchange(file_, nullptr);
        if (std::fclose(file) != 0) {
            std::error_code ignored;
            fs::remove(part_, ignored);
            throw std::system_error(errno, std::generic_category(),
                                    "cannot write " + part_.string());
        }
        fs::rename(part_, path_);
    }

    std::uint64_t Bytes() const { return bytes_ + buf_.size(); }
    std::uint64_t Lines() const { return lines_; }
    const fs::path& Path() const { return path_; }

  private:
    static constexpr std::size_t kFlushAt = std::size_t{1} << 20;

    void Flush() {
        if (buf_.empty()) return;
        if (std::fwrite(buf_.data(), 1, buf_.size(), file_) != buf_.size()) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot write " + part_.string());
        }
        bytes_ += buf_.size();
        buf_.clear();
    }

    fs::path path_;
    fs::path part_;
    std::FILE* file_ = nullptr;
    std::string_view separator_ = ",";
    std::string buf_;
    std::uint64_t bytes_ = 0;
    std::uint64_t lines_ = 0;
};

constexpr std::array<std::string_view, 32> kSyllables = {
    "ka", "ro", "mi",  "po", "lu", "na", "ti", "dra", "gon", "or", "zu",
    "be", "el", "an",  "mo", "ri", "sa", "we", "qu",  "ix",  "ul", "fa",
    "ne", "to", "gri", "sk", "ar", "ve", "ly", "th",  "bo",  "ing"};
constexpr std::array<std::string_view, 16> kNouns = {
    "Warrior", "Knight", "Queen",  "Egg",   "Lord",   "Archer", "Golem",   "Spirit",
    "Mage",    "Wolf",   "Beetle", "Guard", "Dragon", "Fairy",  "Soldier", "Ghost"};

// Code page 932 pieces of Japanese names. Some second bytes are 0x5C or an
// ASCII letter (ソ 0x83 0x5C, 表 0x95 0x5C, the katakana from 0x83 0x41), the
// cases where a byte-wise scan and a character-wise scan could differ.
constexpr std::array<std::string_view, 16> kKanji = {
    "\x88\xC5" /* 闇 */, "\x91\xE5" /* 大 */, "\x8F\xAC" /* 小 */, "\x89\xA4" /* 王 */,
    "\x8D\x95" /* 黒 */, "\x94\x92" /* 白 */, "\x90\xD4" /* 赤 */, "\x89\x8A" /* 炎 */,
    "\x95\x58" /* 氷 */, "\x8C\xC3" /* 古 */, "\x90\x58" /* 森 */, "\x8A\x43" /* 海 */,
    "\x95\x5C" /* 表 */, "\x8F\x5C" /* 十 */, "\x94\x5C" /* 能 */, "\x83\x5C" /* ソ */};
constexpr std::string_view kNo = "\x82\xCC";              // の
constexpr std::string_view kLongVowel = "\x81\x5B";       // ー
constexpr std::string_view kMiddleDot = "\x81\x45";       // ・
constexpr std::string_view kFullWidthSpace = "\x81\x40";  // 　 (no blank to the record rules)

void AppendKatakana(std::string& name, Rng& rng, unsigned count) {
    for (unsigned k = 0; k < count; ++k) {
        std::uint64_t trail = rng.Between(0x40, 0x93);
        if (trail == 0x7F) trail = 0x80;  // 0x7F is no second byte in code page 932
        // Small kana become their full-size neighbours, so the names read as names.
        if (trail == 0x40 || trail == 0x42 || trail == 0x44 || trail == 0x46 || trail == 0x48 ||
            trail == 0x62 || trail == 0x83 || trail == 0x85 || trail == 0x87 || trail == 0x8E) {
            ++trail;
        }
        name.push_back(static_cast<char>(0x83));
        name.push_back(static_cast<char>(trail));
        if (k + 1 < count && rng.PerMille(120)) name.append(kLongVowel);
    }
}

// The English name number j: one word of syllables, sometimes two or three
// words (then written quoted). Records draw j from a pool half their count,
// so that many records share a name, as real databases do.
std::string EnglishName(std::uint64_t seed, std::uint64_t j) {
    Rng rng(Mix(seed, 1, j));
    std::string name;
    const auto syllables = rng.Between(3, 6);
    for (std::uint64_t s = 0; s < syllables; ++s)
        name.append(kSyllables[rng.Below(kSyllables.size())]);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    const auto words = rng.Below(100);
    if (words < 60) {
        name.push_back(' ');
        name.append(kNouns[rng.Below(kNouns.size())]);
    }
    if (words < 10) {
        name.push_back(' ');
        name.append(kNouns[rng.Below(kNouns.size())]);
    }
    return name;
}

// The Japanese name number j, in code page 932.
std::string JapaneseName(std::uint64_t seed, std::uint64_t j) {
    Rng rng(Mix(seed, 2, j));
    std::string name;
    if (rng.PerMille(250)) {
        name.append(kKanji[rng.Below(kKanji.size())]);
        if (rng.PerMille(300)) name.append(kNo);
    }
    AppendKatakana(name, rng, static_cast<unsigned>(rng.Between(2, 6)));
    const auto tail = rng.Below(1000);
    if (tail < 100) {
        name.append(kMiddleDot);
        AppendKatakana(name, rng, static_cast<unsigned>(rng.Between(2, 4)));
    } else if (tail < 110) {
        name.append(kFullWidthSpace);
        AppendKatakana(name, rng, 2);
    }
    return name;
}

// Letter case of a key as written: the canonical upper case, or one of two
// other forms that the name comparison takes for the same key.
std::string KeyText(std::uint64_t key, unsigned variant) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), key).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    std::string text = variant == 1 ? "mob_" : variant == 2 ? "Mob_" : "MOB_";
    if (length < 6) text.append(6 - length, '0');
    text.append(digits.data(), end);
    return text;
}

// Closes each finished file and keeps its size for the closing table.
struct Summary {
    struct Row {
        std::string path;
        std::uint64_t bytes;
        std::uint64_t lines;
    };
    std::vector<Row> rows;

    void Close(OutFile& file) {
        const std::uint64_t bytes = file.Bytes();
        const std::uint64_t lines = file.Lines();
        file.Close();
        rows.push_back({file.Path().string(), bytes, lines});
    }
};

// What the later files need to know about the stat database.
struct Keys {
    std::uint64_t count = 0;
    // key_of[i] is the key of record i: i itself, or for a record that repeats
    // an earlier key in another letter case, the number of that key.
    std::vector<std::uint32_t> key_of;
};

Keys ChooseKeys(std::uint64_t seed, std::uint64_t count) {
    Keys keys;
    keys.count = count;
    keys.key_of.resize(count);
    Rng rng(Mix(seed, 3, 0));
    for (std::uint64_t i = 0; i < count; ++i) {
        auto key = static_cast<std::uint32_t>(i);
        if (i > 0 && rng.PerMille(20)) key = keys.key_of[rng.Below(i)];
        keys.key_of[i] = key;
    }
    return keys;
}

// A name field of a stat record: usually English, one in ten a Japanese name.
std::string RecordName(std::uint64_t seed, Rng& rng, std::uint64_t pool) {
    const auto j = rng.Below(pool);
    return rng.PerMille(100) ? JapaneseName(seed, j + 0x100000000ULL) : EnglishName(seed, j);
}

// Field layout (0-based): id, key, name, name, name, level, HP, SP, base and
// job EXP, range, two attacks, two defences, six attributes, two ranges,
// scale, race, element, mode, four speeds, MVP EXP and bonus, three MVP drop
// pairs and nine drop pairs (item, rate): 57 fields.
void WriteStatRecord(OutFile& out, Rng& rng, std::uint64_t seed, const Keys& keys,
                     std::uint64_t i) {
    const std::uint64_t pool = keys.count / 2 + 1;
    const std::uint32_t key = keys.key_of[i];
    const unsigned variant = key == i ? 0U : static_cast<unsigned>(rng.Between(1, 2));
    const std::string name = RecordName(seed, rng, pool);
    out.SetSeparator(rng.PerMille(600) ? ", " : ",");

    out.Num(1001 + i);
    out.Comma();
    out.Put(KeyText(key, variant));
    out.Comma();
    out.Field(name);
    out.Comma();
    // Fields 3 and 4 mostly repeat the name; sometimes they hold another name,
    // so that the converter's replacement meets names in later fields too.
    for (int f = 3; f <= 4; ++f) {
        const auto roll = rng.Below(100);
        if (roll < 80) {
            out.Field(name);
        } else if (roll < 90) {
            out.Field(JapaneseName(seed, rng.Below(pool) + 0x100000000ULL));
        } else {
            out.Field(EnglishName(seed, rng.Below(pool)));
        }
        out.Comma();
    }
    const bool mvp = rng.PerMille(30);
    const std::uint64_t level = rng.Between(1, 99);
    const std::uint64_t attack = rng.Digits(2, 5);
    const std::array<std::uint64_t, 28> stats = {
        level,
        rng.Digits(3, mvp ? 8 : 7),  // HP
        rng.Digits(1, 5),            // SP
        rng.Digits(2, 7),            // base EXP
        rng.Digits(2, 7),            // job EXP
        rng.Between(1, 14),          // range
        attack,
        attack + rng.Digits(2, 5),
        rng.Between(0, 999),  // defence
        rng.Between(0, 999),  // magic defence
        rng.Between(1, 999),
        rng.Between(1, 999),
        rng.Between(1, 999),
        rng.Between(1, 999),
        rng.Between(1, 999),
        rng.Between(1, 999),
        rng.Between(1, 20),                         // view range
        rng.Between(1, 20),                         // chase range
        rng.Between(0, 2),                          // scale
        rng.Between(0, 9),                          // race
        rng.Between(10, 89),                        // element and its level
        rng.Between(0, 0xFFFFFF),                   // mode bits
        rng.Between(2, 8) * 50,                     // walk speed
        rng.Between(500, 3000),                     // attack delay
        rng.Between(300, 1500),                     // attack motion
        rng.Between(100, 800),                      // damage motion
        mvp ? rng.Digits(5, 8) : rng.Digits(1, 4),  // MVP EXP
        rng.Between(1, 10000),                      // its chance
    };
    for (const auto value : stats) {
        out.Num(value);
        out.Comma();
    }
    for (int pair = 0; pair < 3; ++pair) {
        out.Num(rng.Between(501, 999999));
        out.Comma();
        out.Num(rng.Between(1, 10000));
        out.Comma();
    }
    for (int pair = 0; pair < 9; ++pair) {
        const bool empty = rng.PerMille(50);
        out.Num(empty ? 0 : rng.Between(501, 999999));
        out.Comma();
        out.Num(empty ? 0 : rng.Between(1, 10000));
        if (pair < 8) out.Comma();
    }
    out.EndLine();
}

void WriteStatDatabase(const fs::path& dir, std::uint64_t seed, const Keys& keys,
                       Summary& summary) {
    OutFile out(dir / "mob_stat_db.txt");
    Rng rng(Mix(seed, 4, 0));
    for (std::uint64_t i = 0; i < keys.count; ++i) WriteStatRecord(out, rng, seed, keys, i);
    summary.Close(out);
}

// An input's UTF-8 twin, as an editor saves it without a mark: a job's time
// on it against the code page 932 original.
void WriteUtf8Twin(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    std::string piece(std::size_t{1} << 22, '\0');
    std::string carry;
    for (;;) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        carry.append(piece, 0, got);
        // Whole lines at a time: no character of the code page spans a break.
        const std::size_t newline = carry.rfind('\n');
        const std::size_t end = got == 0                       ? carry.size()
                                : newline == std::string::npos ? 0
                                                               : newline + 1;
        if (end > 0) {
            const std::string utf8 =
                mobconv::platform::Cp932ToUtf8(std::string_view(carry).substr(0, end));
            out.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
            carry.erase(0, end);
        }
        if (got == 0) break;
    }
    if (!out.flush()) throw std::runtime_error("could not write the UTF-8 twin");
}

// The name source and the name list that the builder makes of it, written
// side by side: an entry is rewritten in place by a later line of the same
// key (with that line's letter case and name), as the builder does.
void WriteNames(const fs::path& dir, std::uint64_t seed, const Keys& keys, Summary& summary) {
    struct Entry {
        std::uint64_t key;
        unsigned variant;
        std::uint64_t name;
    };
    std::vector<Entry> entries;
    std::vector<std::int64_t> entry_of(keys.count, -1);
    std::vector<std::uint64_t> written;
    OutFile source(dir / "mob_names.txt");
    Rng rng(Mix(seed, 5, 0));
    std::uint64_t next_name = 0;
    std::uint64_t next_unused = keys.count;

    const auto emit = [&](std::uint64_t key, unsigned variant) {
        const std::uint64_t name = next_name++;
        source.Num(1001 + key);
        source.Comma();
        source.Put(KeyText(key, variant));
        source.Comma();
        source.Field(JapaneseName(seed, name));
        source.EndLine();
        if (key >= entry_of.size()) entry_of.resize(key + 1, -1);
        if (entry_of[key] >= 0) {
            entries[static_cast<std::size_t>(entry_of[key])] = {key, variant, name};
        } else {
            entry_of[key] = static_cast<std::int64_t>(entries.size());
            entries.push_back({key, variant, name});
        }
        written.push_back(key);
    };

    for (std::uint64_t i = 0; i < keys.count; ++i) {
        if (keys.key_of[i] != i) continue;
        if (rng.PerMille(950)) emit(i, 0);           // most keys have a Japanese name
        if (!written.empty() && rng.PerMille(15)) {  // a later line for a key seen before
            emit(written[rng.Below(written.size())], static_cast<unsigned>(rng.Below(3)));
        }
        if (rng.PerMille(10)) emit(next_unused++, 0);  // a key that no record uses
    }
    summary.Close(source);

    OutFile list(dir / "mob_jp.txt");
    for (const auto& entry : entries) {
        list.Put(KeyText(entry.key, entry.variant));
        list.Put('=');
        list.Put(JapaneseName(seed, entry.name));
        list.EndLine();
    }
    summary.Close(list);
}

// What the survey files hold in their surveyed columns: mostly keys that the
// stat database defines (one in seven in another letter case), and a small
// share of undefined names drawn from a small pool, so that the findings stay
// few (well under one per cent of the lines) at every size.
class SurveyNames {
  public:
    explicit SurveyNames(const Keys& keys) : keys_(keys), pool_(keys.count / 2000 + 10) {}

    std::string Next(Rng& rng) const {
        const auto roll = rng.Below(10000);
        if (roll < 30) return "OLD_MOB_" + std::to_string(rng.Below(pool_));
        if (roll < 40) return "Branch_of_Dead_tree";  // never reported
        if (roll < 42) return "branch_of_dead_tree";  // reported: another letter case
        const std::uint32_t key = keys_.key_of[rng.Below(keys_.count)];
        const unsigned variant = roll < 1500 ? static_cast<unsigned>(rng.Between(1, 2)) : 0U;
        return KeyText(key, variant);
    }

  private:
    const Keys& keys_;
    std::uint64_t pool_;
};

struct SurveyFileLayout {
    std::string_view header;
    std::uint64_t lines_per_thousand;  // data lines per thousand stat records
    int name_columns;                  // leading columns that hold names
    int optional_from;                 // names from this column on may be empty
    int numbers;                       // numeric fields after the names
};

// The eight files with the columns that the survey reads: names in column 0,
// in columns 0 and 1 of summon_mob.txt, and in 0 to 5 of the three files
// surveyed that far, so that every data line has the fields the survey needs.
// In the order of mobconv::bench::kSurveyFiles.
constexpr std::array<SurveyFileLayout, 8> kSurveyLayouts = {{
    {"//MobKey,ItemID,Rate,StealProtect", 500, 1, 1, 3},
    {"//MobKey,State,Emotion,Chance", 100, 1, 1, 3},
    {"//MobKey,Morph1,Morph2,Morph3,Morph4,Morph5,Rate,Delay", 50, 6, 2, 2},
    {"//MobKey,ItemID,Rate,Exp", 20, 1, 1, 3},
    {"//MobKey,SkillID,Level,Rate,CastTime,Delay,Cancel,Target", 200, 1, 1, 7},
    {"//Summoner,MobKey,Rate", 100, 2, 2, 1},
    {"//Summoner,Mob1,Mob2,Mob3,Mob4,Mob5,Count", 50, 6, 2, 1},
    {"//Master,Slave1,Slave2,Slave3,Slave4,Slave5,Rate", 50, 6, 2, 1},
}};

void WriteSurveyFiles(const fs::path& dir, std::uint64_t seed, const Keys& keys, Summary& summary) {
    const fs::path folder = dir / "database";
    fs::create_directories(folder);
    const SurveyNames names(keys);
    for (std::size_t f = 0; f < kSurveyLayouts.size(); ++f) {
        const SurveyFileLayout& layout = kSurveyLayouts[f];
        OutFile out(folder / mobconv::bench::kSurveyFiles[f]);
        Rng rng(Mix(seed, 6, f));
        out.Put(layout.header);
        out.EndLine();
        const std::uint64_t lines =
            std::max<std::uint64_t>(1, keys.count * layout.lines_per_thousand / 1000);
        for (std::uint64_t line = 0; line < lines; ++line) {
            // Empty lines and lines of blanks only: the survey passes over them.
            const auto roll = rng.Below(1000);
            if (roll == 0) {
                out.EndLine();
                continue;
            }
            if (roll == 1) {
                out.Put(" \t ");
                out.EndLine();
                continue;
            }
            for (int c = 0; c < layout.name_columns; ++c) {
                if (c > 0) out.Comma();
                if (c < layout.optional_from || !rng.PerMille(300)) out.Put(names.Next(rng));
            }
            for (int n = 0; n < layout.numbers; ++n) {
                out.Comma();
                out.Num(rng.Digits(1, 5));
            }
            out.EndLine();
        }
        summary.Close(out);
    }
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

int Generate(std::uint64_t count, std::uint64_t seed, const fs::path& dir) {
    if (count > 100000000) throw std::invalid_argument("COUNT above 100M is not supported");
    fs::create_directories(dir);
    // The marker goes first and comes back last: a set is complete only with it.
    fs::remove(dir / mobconv::bench::kDataMarkerFile);

    const Keys keys = ChooseKeys(seed, count);
    Summary summary;
    WriteStatDatabase(dir, seed, keys, summary);
    WriteUtf8Twin(dir / "mob_stat_db.txt", dir / "mob_stat_db_utf8.txt");
    WriteNames(dir, seed, keys, summary);
    WriteUtf8Twin(dir / "mob_names.txt", dir / "mob_names_utf8.txt");
    WriteSurveyFiles(dir, seed, keys, summary);

    std::uint64_t total = 0;
    for (const auto& row : summary.rows) {
        total += row.bytes;
        std::printf("%12llu bytes %10llu lines  %s\n", static_cast<unsigned long long>(row.bytes),
                    static_cast<unsigned long long>(row.lines), row.path.c_str());
    }
    OutFile marker(dir / mobconv::bench::kDataMarkerFile);
    marker.Put(mobconv::bench::DataMarker(count, seed));
    marker.Close();
    std::printf("%12llu bytes in all\n", static_cast<unsigned long long>(total));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view usage =
        "usage: mobconv-bench-gen COUNT SEED DIR\n"
        "  COUNT  records of the stat database: digits with an optional k or M (250, 10k, 1M)\n"
        "  SEED   unsigned number; the same COUNT and SEED always give the same bytes\n"
        "  DIR    folder to write the data set into (made when missing)\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(usage.data(), stdout);
        return 0;
    }
    if (argc != 4) {
        std::fputs(usage.data(), stderr);
        return 2;
    }
    const auto count = mobconv::bench::ParseCount(argv[1]);
    const auto seed = ParseSeed(argv[2]);
    if (!count || !seed) {
        std::fprintf(stderr, "mobconv-bench-gen: bad %s: %s\n", count ? "SEED" : "COUNT",
                     count ? argv[2] : argv[1]);
        std::fputs(usage.data(), stderr);
        return 2;
    }
    try {
        return Generate(*count, *seed, argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobconv-bench-gen: %s\n", e.what());
        return 1;
    }
}
