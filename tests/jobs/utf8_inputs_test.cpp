// Every input of every job saved as UTF-8 (with a mark or without) or UTF-16
// (either byte order) instead of code page 932: each job's outputs are byte
// for byte those of the code page 932 original; a character that code page
// 932 lacks, a byte-order mark before code page 932 bytes, UTF-16 without its
// mark and a file whose encoding changes fail the job naming the file (and
// the line), and leave the earlier outputs as they were.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "job_test_support.h"
#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "records/errors.h"
#include "records/platform/cp932.h"
#include "tests/support/real_words.h"

namespace mobconv::test {
namespace {

// The inputs, written here in UTF-8 for reading and stored as code page 932.
// Each has 名 before a comma or a line break, which keeps its UTF-8 form
// from being ordinary code page 932 text, and 名 is its first non-ASCII
// character.
constexpr std::string_view kNameSource =
    "1,ALPHA,名,5\n2,BETA,ソード\n3,GAMMA,表・～\n\n4,DELTA,ｱｲｳ\n";
constexpr std::string_view kStatDbInput =
    "1,ALPHA,Alpha,名,5\n2,BETA,Beta Two,6\n3,GAMMA,表,表,7\n4,EPS,Eps,8\n";
constexpr std::string_view kNameListInput = "ALPHA=名\nBETA=ソード\nGAMMA=予備\nSPARE=①Ⅰ\n";
constexpr std::string_view kSurveyStatDb = "1001,PORING,名\n1002,名前,Poring\n1003,ｱｲｳ,x\n";
constexpr std::string_view kDatabaseFile =
    "//名,見出し\nPORING,名前,表,ソード,ｱｲｳ,PORING\n表,名前,名前,名前,名前,名前\n";
constexpr std::string_view kCheckListInput = "PORING=名\n名前=Poring\n";

// The lines as a file holds them: code page 932, CR LF.
std::string AsCp932(std::string_view utf8) {
    std::string crlf;
    for (const char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return platform::Utf8ToCp932(crlf);
}

std::uint64_t LineCount(std::string_view text) {
    std::uint64_t lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines;
}

// One job, with every input it reads and the outputs it writes.
struct Job {
    std::string name;
    std::map<std::string, std::string> inputs;  // relative path -> UTF-8 text
    std::vector<std::string> outputs;
    std::function<void(const ScratchDir&)> run;
};

// The texts of every input, in UTF-8 for reading.
struct InputTexts {
    std::string nameSource;
    std::string statDb;
    std::string nameList;
    std::string surveyStatDb;
    std::string databaseFile;
    std::string checkList;
};

const InputTexts kFixtureTexts{std::string(kNameSource),    std::string(kStatDbInput),
                               std::string(kNameListInput), std::string(kSurveyStatDb),
                               std::string(kDatabaseFile),  std::string(kCheckListInput)};

// Inputs of `lines` lines made of words of real Japanese (from the system's
// message catalogues, tests/support/real_words.h), a word on each line of
// each input, from `first` on.
InputTexts RealTexts(const RealWords& words, std::size_t first, std::size_t lines) {
    InputTexts texts;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string word(words.words[(first + i) % std::size(words.words)]);
        const std::string next(words.words[(first + i + 1) % std::size(words.words)]);
        const std::string key = "MOB" + std::to_string(i);
        const std::string id = std::to_string(1001 + i);
        texts.nameSource += id + "," + key + "," + word + ",5\n";
        texts.statDb += id + "," + key + ",Mob " + std::to_string(i) + "," + word + ",7\n";
        texts.nameList += key + "=" + word + "\n";
        texts.surveyStatDb += id + "," + key + "," + word + "\n";
        texts.databaseFile +=
            key + "," + next + "," + word + "," + word + "," + next + "," + key + "\n";
        texts.checkList += key + "=" + word + "\n";
    }
    return texts;
}

std::vector<Job> Jobs(const InputTexts& texts = kFixtureTexts) {
    std::map<std::string, std::string> database;
    for (const std::string_view name : kDatabaseFileNames) {
        database["db/" + std::string(name)] = texts.databaseFile;
    }
    std::map<std::string, std::string> survey = database;
    survey["in/stat.txt"] = texts.surveyStatDb;
    std::map<std::string, std::string> surveyStep = database;
    surveyStep["mob_jp_chk.txt"] = texts.checkList;
    return {
        {"names",
         {{"in/src.txt", texts.nameSource}},
         {"mob_jp.txt"},
         [](const ScratchDir& dir) { MakeNameList(dir / "in/src.txt", dir.Folder()); }},
        {"convert",
         {{"in/stat.txt", texts.statDb}, {"mob_jp.txt", texts.nameList}},
         {"mob_jp_stat_db.txt", "Error.txt"},
         [](const ScratchDir& dir) { ConvertStatDb(dir / "in/stat.txt", dir.Folder()); }},
        {"survey",
         survey,
         {"mobReport.txt"},
         [](const ScratchDir& dir) {
             RunSurvey(dir / "in/stat.txt", dir / "db/", dir.Folder(), ReportMode::Full);
         }},
        {"survey_step",
         surveyStep,
         {"mobReport.txt"},
         [](const ScratchDir& dir) {
             SurveyDatabase(dir / "db/", dir.Folder(), ReportMode::Full);
         }},
    };
}

// The text in UTF-16, little- or big-endian, with its mark.
std::string Utf16Of(std::string_view utf8, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        i += length;
        const auto unit = [&](char32_t u) {
            const char high = static_cast<char>(u >> 8);
            const char low = static_cast<char>(u & 0xFF);
            out += little ? low : high;
            out += little ? high : low;
        };
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// How one input is saved instead of as code page 932, and what then comes.
struct FileKind {
    std::string name;
    std::function<std::string(std::string_view utf8)> bytes;
    bool fails;
};

const FileKind kKinds[] = {
    {"utf8", [](std::string_view utf8) { return platform::Cp932ToUtf8(AsCp932(utf8)); }, false},
    {"utf8_with_mark",
     [](std::string_view utf8) { return "\xEF\xBB\xBF" + platform::Cp932ToUtf8(AsCp932(utf8)); },
     false},
    {"utf8_outside_cp932",
     [](std::string_view utf8) {
         return platform::Cp932ToUtf8(AsCp932(utf8)) + "9,caf\xC3\xA9,1\r\n";
     },
     true},
    {"mark_then_cp932", [](std::string_view utf8) { return "\xEF\xBB\xBF" + AsCp932(utf8); }, true},
    {"utf16le",
     [](std::string_view utf8) { return Utf16Of(platform::Cp932ToUtf8(AsCp932(utf8)), true); },
     false},
    {"utf16be",
     [](std::string_view utf8) { return Utf16Of(platform::Cp932ToUtf8(AsCp932(utf8)), false); },
     false},
    // Without its mark: refused, naming UTF-16.
    {"utf16le_without_mark",
     [](std::string_view utf8) {
         return Utf16Of(platform::Cp932ToUtf8(AsCp932(utf8)), true).substr(2);
     },
     true},
    // UTF-8, then a line of code page 932 appended by another program.
    {"utf8_then_cp932",
     [](std::string_view utf8) { return platform::Cp932ToUtf8(AsCp932(utf8)) + "9,\x96\xBC\r\n"; },
     true},
    // Code page 932, then a line of UTF-8.
    {"cp932_then_utf8", [](std::string_view utf8) { return AsCp932(utf8) + "9,\xE5\x90\x8D\r\n"; },
     true},
};

// The message of a failing kind for an input.
std::string FailureOf(const FileKind& kind, const std::string& path, std::string_view utf8) {
    if (kind.name == "utf8_outside_cp932") {
        return UnencodableCharacterMessage(path, LineCount(utf8) + 1, 0xE9);
    }
    if (kind.name == "utf16le_without_mark") return LooksLikeUtf16Message(path);
    if (kind.name == "utf8_then_cp932")
        return EncodingChangeMessage(path, LineCount(utf8) + 1, false);
    if (kind.name == "cp932_then_utf8")
        return EncodingChangeMessage(path, LineCount(utf8) + 1, true);
    // The first non-ASCII character, 名 (0x96 0xBC), whose 0x96 is no UTF-8.
    const std::size_t at = utf8.find("名");
    return InvalidUtf8Message(path, LineCount(utf8.substr(0, at)) + 1, "\x96");
}

Files OutputsOf(const ScratchDir& dir, const Job& job) {
    Files outputs;
    for (const std::string& name : job.outputs) {
        outputs[name] = dir.Read(name).value_or("<missing>");
    }
    return outputs;
}

void WriteInputs(const ScratchDir& dir, const Job& job) {
    for (const auto& [name, utf8] : job.inputs) dir.Write(name, AsCp932(utf8));
}

// The job run with `input` saved as `kind` (its text `utf8`) and the other
// inputs in code page 932, over earlier outputs: the outputs `expected` of
// the code page 932 run, or the kind's failure with the earlier outputs kept.
void ExpectRunAsOriginal(const Job& job, const std::string& input, const std::string& utf8,
                         const FileKind& kind, const Files& expected) {
    ScratchDir dir;
    WriteInputs(dir, job);
    for (const std::string& output : job.outputs) dir.Write(output, "earlier\r\n");
    dir.Write(input, kind.bytes(utf8));

    const Outcome outcome = RunJob([&] { job.run(dir); });

    if (kind.fails) {
        EXPECT_EQ("EFOpenError", outcome.failure);
        EXPECT_BYTES(FailureOf(kind, dir / input, utf8), outcome.message);
        for (const auto& [name, bytes] : OutputsOf(dir, job)) {
            EXPECT_BYTES("earlier\r\n", bytes) << name;
        }
    } else {
        EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
        EXPECT_FILES(expected, OutputsOf(dir, job));
    }
}

TEST(Utf8Inputs, EveryJobReadsEveryInputAsItsCodePage932Original) {
    for (const Job& job : Jobs()) {
        ScratchDir original;
        WriteInputs(original, job);
        const Outcome baseline = RunJob([&] { job.run(original); });
        ASSERT_EQ("success", baseline.failure) << job.name << ": " << Hex(baseline.message);
        const Files expected = OutputsOf(original, job);

        for (const auto& [input, utf8] : job.inputs) {
            for (const FileKind& kind : kKinds) {
                SCOPED_TRACE(job.name + ", " + input + ", " + kind.name);
                ExpectRunAsOriginal(job, input, utf8, kind, expected);
            }
        }
    }
}

// Kinds that fail on any text: their failure names only a line.
bool FailsOnAnyText(const FileKind& kind) {
    return kind.name == "utf16le_without_mark" || kind.name == "utf8_then_cp932" ||
           kind.name == "cp932_then_utf8";
}

// Short files of real Japanese (katakana names, kanji words, mixed, full-
// and half-width forms) of one and of three lines, as every input of every
// job, in every kind: byte for byte the code page 932 run's outputs, or the
// failure with the earlier outputs kept.
TEST(Utf8Inputs, RealJapaneseReadAsItsCodePage932Original) {
    for (const RealWords& words : kRealWords) {
        for (const std::size_t lines : {std::size_t{1}, std::size_t{3}}) {
            for (const Job& job : Jobs(RealTexts(words, lines, lines))) {
                ScratchDir original;
                WriteInputs(original, job);
                const Outcome baseline = RunJob([&] { job.run(original); });
                ASSERT_EQ("success", baseline.failure)
                    << words.kind << ", " << job.name << ": " << Hex(baseline.message);
                const Files expected = OutputsOf(original, job);
                for (const auto& [input, utf8] : job.inputs) {
                    for (const FileKind& kind : kKinds) {
                        if (kind.fails && !FailsOnAnyText(kind)) continue;
                        SCOPED_TRACE(std::string(words.kind) + ", " + std::to_string(lines) +
                                     " lines, " + job.name + ", " + input + ", " + kind.name);
                        ExpectRunAsOriginal(job, input, utf8, kind, expected);
                    }
                }
            }
        }
    }
}

// Sources that are read as code page 932: ASCII only, bytes that are valid as
// both encodings, and UTF-8 with a byte that is no UTF-8. The name list keeps
// their bytes as they are.
struct KeptCase {
    const char* name;
    std::string_view source;
    std::string_view nameList;
};

const KeptCase kKeptCases[] = {
    {"ascii_only", "1,A,Name\r\n", "A=Name\r\n"},
    // ﾃｩ in code page 932, é in UTF-8: valid as both, and Latin in UTF-8.
    {"halfwidth_pairs_valid_as_both", "1,A,\xC3\xA9\r\n", "A=\xC3\xA9\r\n"},
    // 名 in UTF-8 and 名 in code page 932 (0x96 is no UTF-8) on one line:
    // neither reading holds, so no evidence of UTF-8; the record's 0x8D
    // takes the comma, as the code page 932 rules read it.
    {"both_on_one_line", "1,A,\xE5\x90\x8D,\x96\xBC\r\n", "A=\xE5\x90\x8D,\x96\xBC\r\n"},
    // Second-level kanji of code page 932 (鰺蘂) with ordinary text.
    {"second_level_kanji", "1,A,\xE8\x40\xE4\x5B\r\n", "A=\xE8\x40\xE4\x5B\r\n"},
};

TEST(Utf8Inputs, SourcesReadAsCodePage932KeepTheirBytes) {
    for (const KeptCase& c : kKeptCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.Write("src.txt", c.source);
        const Outcome outcome = RunJob([&] { MakeNameList(dir / "src.txt", dir.Folder()); });
        EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
        EXPECT_BYTES(c.nameList, dir.Read("mob_jp.txt").value_or("<missing>"));
    }
}

}  // namespace
}  // namespace mobconv::test
