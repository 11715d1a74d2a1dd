// The jobs on several threads against the one-thread path: random inputs,
// each job run with JobThreads{1} and with 2, 3 and 4 threads at chunk sizes
// from one byte up (so that a chunk boundary falls at every byte of an input),
// and the files each run leaves, what it told its sink (its counts last) and
// its failure must be the same byte for byte. The chunk reader's lines
// against the line reader's on the same inputs, and a read failure in the
// middle of a file, on both paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/job_context.h"
#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "records/chunk_reader.h"
#include "records/core_texts.h"
#include "records/errors.h"
#include "records/input_encoding.h"
#include "records/line_reader.h"
#include "records/text/line_split.h"
#include "records/text/temporary_names.h"
#include "tests/support/bytes.h"
#include "tests/support/failures.h"
#include "tests/support/file_call_faults.h"
#include "tests/support/files.h"
#include "tests/support/platform.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/told_events.h"

namespace mobconv::test {
namespace {

// Fewer random inputs where every run costs more (sanitizers, wine); the kinds
// of lines in them stay the same: 9 inputs hold each kind in each encoding.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
constexpr int kInputs = kSanitizerBuild || kOnWindows ? 9 : 18;

constexpr std::array<int, 3> kThreadCounts{2, 3, 4};
constexpr std::array<std::size_t, 7> kChunkSizes{1, 2, 3, 5, 8, 64, 4096};

enum class Encoding { kCp932, kUtf8, kUtf8WithMark };

// Japanese names as the input's bytes: code page 932, and UTF-8 for the
// same characters (several with 0x5C, a backslash, as the trail byte).
struct Spelling {
    std::string_view cp932;
    std::string_view utf8;
};
constexpr std::array<Spelling, 8> kJapanese{{
    {"\x83\x7C\x83\x8A\x83\x93", "\xE3\x83\x9D\xE3\x83\xAA\xE3\x83\xB3"},  // ポリン
    {"\x83\x5C\x81\x5B\x83\x68", "\xE3\x82\xBD\xE3\x83\xBC\xE3\x83\x89"},  // ソード
    {"\x95\x5C\x8E\xA6", "\xE8\xA1\xA8\xE7\xA4\xBA"},                      // 表示
    {"\x94\x5C\x97\xCD", "\xE8\x83\xBD\xE5\x8A\x9B"},                      // 能力
    {"\xB6\xDE", "\xEF\xBD\xB6\xEF\xBE\x9E"},                              // ｶﾞ
    {"\x96\xBC\x81\x40\x91\x4F", "\xE5\x90\x8D\xE3\x80\x80\xE5\x89\x8D"},  // 名　前
    {"\x81\x81\x8F\x5C", "\xEF\xBC\x9D\xE5\x8D\x81"},                      // ＝十
    {"A\x8F\x5C=", "A\xE5\x8D\x81="},                                      // A十=
}};

// ASCII names, a few the same but for their case, a few with '='.
constexpr std::array<std::string_view, 12> kAsciiNames{"PORING",  "Poring",  "poring", "A=B",
                                                       "=LEAD",   "TRAIL=",  "DROPS",  "drops",
                                                       "Lunatic", "LUNATIC", "MOB_1",  "X"};

enum class Kind {
    kClean,       // records only: every job succeeds
    kEmptyLines,  // and empty lines, which the converter fails on
    kFailing,     // and blank lines and short records, which every job fails on
};

struct Input {
    std::string label;
    std::string stat;      // the stat database, also the name list's source
    std::string nameList;  // mob_jp.txt for the converter
    std::array<std::string, kSurveyedFiles.size()> database;
    ReportMode mode = ReportMode::Short;
};

class InputMaker {
  public:
    InputMaker(std::uint32_t seed, Kind kind, Encoding encoding)
        : rng_(seed), kind_(kind), encoding_(encoding) {}

    Input Make(std::string label, bool lastWithoutBreak, bool withNul) {
        Input input;
        input.label = std::move(label);
        input.mode = Pick(2) == 0 ? ReportMode::Short : ReportMode::Full;
        if (encoding_ == Encoding::kUtf8WithMark) input.stat = "\xEF\xBB\xBF";
        const int lines = 6 + Number(20);
        for (int i = 0; i < lines; ++i) AddLine(input.stat);
        if (lastWithoutBreak) {
            while (!input.stat.empty() &&
                   (input.stat.back() == '\r' || input.stat.back() == '\n')) {
                input.stat.pop_back();
            }
        }
        // The text ends at a NUL.
        if (withNul) input.stat.insert(Pick(input.stat.size() + 1), 1, '\0');
        for (int i = 0; i < 10; ++i) {
            std::string line = Name(Encoding::kCp932) + "=";
            if (Pick(4) != 0) line += kJapanese[Pick(kJapanese.size())].cp932;
            input.nameList += line + "\r\n";
        }
        for (std::string& file : input.database) {
            file = "//header\r\n";
            for (int i = 0, records = 1 + Number(3); i < records; ++i) {
                for (int column = 0; column < 6; ++column) {
                    if (column > 0) file += ',';
                    file += Pick(3) == 0 ? std::to_string(Number(100)) : Name(Encoding::kCp932);
                }
                file += "\r\n";
            }
        }
        return input;
    }

  private:
    std::size_t Pick(std::size_t n) { return rng_() % n; }
    int Number(int n) { return static_cast<int>(Pick(static_cast<std::size_t>(n))); }

    std::string Name(Encoding encoding) {
        if (Pick(3) == 0) {
            const Spelling& spelling = kJapanese[Pick(kJapanese.size())];
            return std::string(encoding == Encoding::kCp932 ? spelling.cp932 : spelling.utf8);
        }
        return std::string(kAsciiNames[Pick(kAsciiNames.size())]);
    }

    std::string Field() {
        switch (Pick(6)) {
            case 0:
                return "\"" + Name(encoding_) + ", " + Name(encoding_) + "\"";
            case 1:
                return "\"say \"\"" + Name(encoding_) + "\"\"\"";
            case 2:
                return " " + Name(encoding_) + " ";
            default:
                return Name(encoding_);
        }
    }

    std::string Record() {
        std::string record = std::to_string(1000 + Number(9000)) + ",";
        record += Pick(4) == 0 ? "\"" + Name(encoding_) + "\"" : Name(encoding_);
        record += "," + Field();
        for (int i = 0, more = Number(6); i < more; ++i)
            record += "," + std::to_string(Number(1000));
        // Longer than most chunks: the chunk grows to hold it.
        if (Pick(8) == 0) {
            record += ",";
            for (int i = 0, pieces = 20 + Number(60); i < pieces; ++i) record += Name(encoding_);
        }
        return record;
    }

    std::string Line() {
        const std::size_t pick = Pick(20);
        if (kind_ != Kind::kClean && pick == 0) return "";
        if (kind_ == Kind::kFailing) {
            if (pick == 1) return Pick(2) == 0 ? "   " : " \t ";
            if (pick == 2) return std::to_string(Number(100));                  // one field
            if (pick == 3) return std::to_string(Number(100)) + "," + Field();  // two
        }
        return Record();
    }

    void AddLine(std::string& text) {
        text += Line();
        static constexpr std::array<std::string_view, 4> kBreaks{"\r\n", "\n", "\r", "\r\n"};
        text += kBreaks[Pick(kBreaks.size())];
    }

    std::mt19937 rng_;
    Kind kind_;
    Encoding encoding_;
};

std::vector<Input> RandomInputs() {
    std::vector<Input> inputs;
    for (int seed = 0; seed < kInputs; ++seed) {
        const Kind kind = static_cast<Kind>(seed % 3);
        const Encoding encoding = static_cast<Encoding>((seed / 3) % 3);
        InputMaker maker(static_cast<std::uint32_t>(seed) + 1, kind, encoding);
        inputs.push_back(maker.Make("input " + std::to_string(seed), seed % 2 == 1, seed % 4 == 3));
    }
    // UTF-8 that fails late, in a later chunk than its first: a line of code
    // page 932 appended (a change of encoding), and a character that code
    // page 932 lacks. The chunk's converter counts the lines before it only
    // then, and must name the line that one thread names.
    for (int seed = 0; seed < 2; ++seed) {
        InputMaker maker(static_cast<std::uint32_t>(seed) + 100, Kind::kClean, Encoding::kUtf8);
        Input input = maker.Make("late failure " + std::to_string(seed), false, false);
        input.stat += "1001,MOB_9,\xE5\x90\x8D\r\n";  // 名 before a break: UTF-8 by its bytes
        input.stat += seed == 0 ? "9,ALPHA,\x96\xBC\r\n" : "9,ALPHA,caf\xC3\xA9\r\n";
        inputs.push_back(std::move(input));
    }
    return inputs;
}

// The outputs of the jobs, of which no temporary file may be left.
constexpr std::array<std::string_view, 5> kOutputs{texts::kNameListFile, texts::kConvertedFile,
                                                   texts::kErrorFile, texts::kCheckListFile,
                                                   texts::kReportFile};

// What a run left: how it ended, its closing message and what it told its
// sink if it succeeded, and every file of its folder.
struct RunResult {
    Outcome outcome;
    std::string told;
    Files files;
};

class JobBench {
  public:
    explicit JobBench(const Input& input) : input_(input) {
        dir_.Write("stat.txt", input.stat);
        for (std::size_t i = 0; i < kSurveyedFiles.size(); ++i) {
            dir_.Write("db/" + std::string(kSurveyedFiles[i].name), input.database[i]);
        }
    }

    std::string StatPath() const { return dir_ / "stat.txt"; }

    // The same paths for every run, so that messages naming them agree.
    template <class Body>
    RunResult Run(Body&& job, bool withNameList) const {
        dir_.Remove("app");
        dir_.MakeFolder("app");
        if (withNameList) dir_.Write("app/" + std::string(texts::kNameListFile), input_.nameList);
        RunResult result;
        result.outcome = RunJob([&] { result.told = job(StatPath(), dir_ / "app/"); });
        result.files = Snapshot(dir_ / "app/");
        return result;
    }

    std::string Database() const { return dir_ / "db/"; }
    ReportMode Mode() const { return input_.mode; }

  private:
    const Input& input_;
    ScratchDir dir_;
};

// Each job through its function, given the stat database, the program folder
// and its context; gives its closing message.
struct Job {
    std::string_view name;
    bool withNameList;
    std::string (*run)(const JobBench&, const std::string& stat, const std::string& app,
                       const JobContext&);
};
const std::array<Job, 4> kJobs{{
    {"MakeNameList", false,
     [](const JobBench&, const std::string& stat, const std::string& app, const JobContext& c) {
         return MakeNameList(stat, app, c);
     }},
    {"MakeCheckList", false,
     [](const JobBench&, const std::string& stat, const std::string& app, const JobContext& c) {
         MakeCheckList(stat, app, c);
         return std::string();
     }},
    {"ConvertStatDb", true,
     [](const JobBench&, const std::string& stat, const std::string& app, const JobContext& c) {
         return ConvertStatDb(stat, app, c);
     }},
    {"RunSurvey", false,
     [](const JobBench& bench, const std::string& stat, const std::string& app,
        const JobContext& c) { return RunSurvey(stat, bench.Database(), app, bench.Mode(), c); }},
}};

// Runs `job` with a sink of its own: its closing message, then each line that
// it told.
std::string RunTelling(const Job& job, const JobBench& bench, const std::string& stat,
                       const std::string& app, const JobThreads& threads) {
    ToldEvents events;
    std::string told = job.run(bench, stat, app, JobContext(threads, events));
    for (const std::string& line : events.told) told += "\n" + line;
    return told;
}

::testing::AssertionResult NoTemporaryFile(const Files& files) {
    for (const auto& [name, bytes] : files) {
        for (const std::string_view output : kOutputs) {
            if (text::IsTemporaryNameOf(name, output)) {
                return ::testing::AssertionFailure() << "left " << name;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

void ExpectSameRun(const RunResult& threaded, const RunResult& one) {
    EXPECT_EQ(threaded.outcome.failure, one.outcome.failure);
    EXPECT_BYTES(threaded.outcome.message, one.outcome.message);
    EXPECT_BYTES(threaded.told, one.told);
    EXPECT_FILES(threaded.files, one.files);
}

TEST(ThreadedJobsDifferential, EveryThreadCountAndChunkSizeGivesTheOneThreadResult) {
    // How many runs of each job succeeded on one thread, so that the table
    // is known to hold successes and failures of every job.
    std::array<int, kJobs.size()> successes{};
    std::array<int, kJobs.size()> failures{};
    for (const Input& input : RandomInputs()) {
        const JobBench bench(input);
        for (std::size_t j = 0; j < kJobs.size(); ++j) {
            const Job& job = kJobs[j];
            auto run = [&](const JobThreads& threads) {
                return bench.Run(
                    [&](const std::string& stat, const std::string& app) {
                        return RunTelling(job, bench, stat, app, threads);
                    },
                    job.withNameList);
            };
            SCOPED_TRACE(testing::Message() << input.label << ", " << job.name << "\n"
                                            << Hex(input.stat));
            const RunResult one = run(JobThreads{1});
            ASSERT_TRUE(NoTemporaryFile(one.files));
            ASSERT_EQ(one.outcome.failure.find("escaped"), std::string::npos)
                << one.outcome.message;
            ++(one.outcome.failure == "success" ? successes : failures)[j];
            for (const int threads : kThreadCounts) {
                for (const std::size_t chunk : kChunkSizes) {
                    SCOPED_TRACE(testing::Message() << threads << " threads, chunks of " << chunk);
                    ExpectSameRun(run(JobThreads{threads, chunk}), one);
                    if (HasFailure()) return;
                }
            }
        }
    }
    for (std::size_t j = 0; j < kJobs.size(); ++j) {
        EXPECT_GT(successes[j], 0) << kJobs[j].name;
        EXPECT_GT(failures[j], 0) << kJobs[j].name;
    }
}

// The lines of a chunk reader, each chunk split as a complete text; every
// chunk non-empty.
std::vector<std::string> ChunkLines(const std::string& path, std::size_t chunkBytes,
                                    std::string* failure = nullptr) {
    std::vector<std::string> lines;
    try {
        ChunkReader reader(path, chunkBytes);
        TextChunk chunk;
        while (reader.Next(chunk)) {
            EXPECT_GT(chunk.size, 0U);
            reader.Decode(chunk);
            text::LineCursor cursor;
            std::string_view line;
            while (text::NextLine(chunk.Text(), true, cursor, line) == text::LineStep::kLine) {
                lines.emplace_back(line);
            }
        }
    } catch (const Exception& e) {
        if (!failure) throw;
        *failure = e.Message();
    }
    return lines;
}

std::vector<std::string> ReaderLines(const std::string& path, std::size_t pieceSize,
                                     std::string* failure = nullptr) {
    std::vector<std::string> lines;
    try {
        LineReader reader(path, pieceSize);
        std::string_view line;
        while (reader.Next(line)) lines.emplace_back(line);
    } catch (const Exception& e) {
        if (!failure) throw;
        *failure = e.Message();
    }
    return lines;
}

// Texts of the cut rule's edges, beside the random inputs.
const std::vector<std::string>& EdgeTexts() {
    static const std::vector<std::string> texts{
        "",
        "\r",
        "\n",
        "\r\n",
        "\n\r",
        "\r\r\n\n",
        "a",
        "a\r",
        "a\rb",
        "a\r\nb\r\n",
        "a\n\rb\r",
        std::string("a\r\0\nb", 5),
        std::string("\0a\r\n", 4),
        std::string("ab\r\ncd\0", 7),
        std::string(300, 'x') + "\r" + std::string(300, 'y'),
        "\xEF\xBB\xBF\xE3\x83\x9D\r\n\xE3\x83\xAA\r",
        "\xE3\x83\x9D,\xE3\x83\xAA\r\xE3\x83\xB3\n",
        "\x83\x5C\r\n\x95\x5C\r",
        // UTF-8 with a character that code page 932 lacks, in line 3.
        "b\r\r\x05\xD4\x9C\r\r\x05",
        // UTF-8 whose last character is cut off: a failure after the lines.
        "\xE3\x83\x9D\r\n\xE3\x83\xAA\r\n\xE3\x83",
        // A line of UTF-8 that code page 932 lacks (U+06C3), then NULs
        // where UTF-16 has them: refused as UTF-16 first.
        std::string("\xDB\x83\n\x80\xDB\0\xE5\0\x83\xFB\x7F\0\xE5\0\xBB\xBF", 16),
    };
    return texts;
}

std::vector<std::string> FirstLines(const std::vector<std::string>& lines, std::size_t count) {
    return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count)};
}

bool BySize(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() < b.size();
}

// Every small size, so that cuts fall on every byte of the edge texts.
constexpr std::array<std::size_t, 11> kReaderChunkSizes{1, 2, 3, 4, 5, 6, 7, 8, 9, 64, 4096};

TEST(ThreadedJobsDifferential, ChunksHoldTheLineReadersLines) {
    const ScratchDir dir;
    const std::string path = dir / "text.txt";
    std::vector<std::string> texts = EdgeTexts();
    for (const Input& input : RandomInputs()) texts.push_back(input.stat);
    for (const std::string& text : texts) {
        SCOPED_TRACE(Hex(text));
        WriteFile(path, text);
        std::string expectedFailure;
        const std::vector<std::string> expected = ReaderLines(path, 1 << 20, &expectedFailure);
        for (const std::size_t chunk : kReaderChunkSizes) {
            SCOPED_TRACE(testing::Message() << "chunks of " << chunk);
            std::string failure;
            const std::vector<std::string> lines = ChunkLines(path, chunk, &failure);
            EXPECT_BYTES(failure, expectedFailure);
            if (expectedFailure.empty()) {
                EXPECT_LINES(lines, expected);
            } else {
                // Of a text that does not convert, the reader gives the lines
                // that its reads reached before the failing character, as many
                // as the cuts of its reads allow: a first part of the text's
                // lines in either order, the same for both readers only when
                // they cut alike.
                const std::vector<std::string>& fewer = std::min(lines, expected, BySize);
                const std::vector<std::string>& more = std::max(lines, expected, BySize);
                EXPECT_LINES(fewer, FirstLines(more, fewer.size()));
            }
        }
    }
}

constexpr std::string_view kRead = kOnWindows ? "readFile" : "read";
// More reads than any file here takes.
constexpr unsigned kNoFailure = 1U << 20;

// The read calls made while `read` runs.
template <class Read>
unsigned ReadsOf(Read&& read) {
    const FaultyFileCalls watched({});
    read();
    return watched.Count(kRead);
}

// A read failure after any number of reads: the same message on both
// readers, after a first part of the text's lines. Chunks of at most the
// three bytes that the reader takes first (to look for a byte-order mark)
// read the file as the line reader does with pieces of their size, so the
// lines before the failure are the same. A larger chunk takes those three
// bytes and the rest of the chunk at two reads, and fills itself from more
// reads where UTF-8 converts to fewer bytes, so it has read as far as the
// line reader only at the end; so does a chunk of UTF-8, which is decoded
// after it was read.
TEST(ThreadedJobsDifferential, AReadFailureComesAfterTheSameLinesOnBothReaders) {
    const ScratchDir dir;
    const std::string path = dir / "text.txt";
    const std::vector<Input> inputs = RandomInputs();
    std::vector<std::string> texts = EdgeTexts();
    // The start of each random input: its kinds of lines at every read of
    // a small chunk, at a cost that grows with the square of its size.
    for (const Input& input : inputs) texts.push_back(input.stat.substr(0, 90));
    for (const std::string& text : texts) {
        SCOPED_TRACE(Hex(text));
        WriteFile(path, text);
        std::string textFailure;
        const std::vector<std::string> all = ReaderLines(path, 1 << 20, &textFailure);
        // A text that does not convert fails at the cuts of its reads (above).
        if (!textFailure.empty()) continue;
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{16}}) {
            SCOPED_TRACE(testing::Message() << "chunks of " << chunk);
            // Every read that the line reader makes fails in turn (a chunk
            // of converted UTF-8 text may make more, to fill itself).
            std::string failure;
            const unsigned reads = ReadsOf([&] { ReaderLines(path, chunk, &failure); });
            for (unsigned first = 0; first < reads; ++first) {
                SCOPED_TRACE(testing::Message() << first << " of " << reads << " reads first");
                std::string byLines;
                std::string byChunks;
                std::vector<std::string> lines;
                std::vector<std::string> chunkLines;
                {
                    const FaultyFileCalls faults({{kRead, EIO, first, 1, "text.txt"}});
                    lines = ReaderLines(path, chunk, &byLines);
                }
                {
                    const FaultyFileCalls faults({{kRead, EIO, first, 1, "text.txt"}});
                    chunkLines = ChunkLines(path, chunk, &byChunks);
                }
                EXPECT_FALSE(byLines.empty());
                // A UTF-8 text's chunk reader may need fewer reads than
                // the line reader, which converts as it reads: where it
                // meets the failure, it is the same.
                if (!IsUtf8Text(text) || !byChunks.empty()) {
                    EXPECT_BYTES(byChunks, byLines);
                }
                ASSERT_LE(lines.size(), all.size());
                EXPECT_LINES(lines, FirstLines(all, lines.size()));
                // A UTF-8 text's chunks are read as the file holds them and
                // decoded after, its lines converted as they are read: the
                // reads cut them differently.
                if (chunk <= 3 && !IsUtf8Text(text)) {
                    EXPECT_LINES(chunkLines, lines);
                } else {
                    ASSERT_LE(chunkLines.size(), all.size());
                    EXPECT_LINES(chunkLines, FirstLines(all, chunkLines.size()));
                }
                if (HasFailure()) return;
            }
        }
    }
}

// The jobs meet a read failure of the stat database at any read: the same
// failure as on one thread, and nothing written. A short record before the
// failing read is met first, as one thread meets it; after a NUL, no byte is
// read, so no read can fail there.
TEST(ThreadedJobsDifferential, AReadFailureInTheMiddleFailsTheJobsAsOnOneThread) {
    // Five records, the third short when asked for.
    constexpr std::string_view kShortRecord = "1002,N2";
    auto source = [&](bool withShort) {
        std::string text;
        for (int i = 0; i < 5; ++i) {
            text += i == 2 && withShort
                        ? std::string(kShortRecord)
                        : std::to_string(1000 + i) + ",N" + std::to_string(i) + ",Name,7";
            text += i % 2 == 0 ? "\r\n" : "\n";
        }
        return text;
    };
    const std::string nulTail = std::string(1, '\0') + "1009,N9,Name,7\r\n";
    struct Case {
        std::string_view label;
        std::string stat;
        bool withShort;
    };
    const std::array<Case, 3> cases{{
        {"a short record", source(true), true},
        {"a short record, a NUL at the end", source(true) + nulTail, true},
        {"a NUL at the end", source(false) + nulTail, false},
    }};
    for (const Case& c : cases) {
        Input input;
        input.label = c.label;
        input.stat = c.stat;
        input.nameList = "N1=one\r\nN2=two\r\n";
        for (std::string& file : input.database) file = "//\r\nN1,N2,N3,N4,N5,N6\r\n";
        const JobBench bench(input);
        for (const Job& job : kJobs) {
            SCOPED_TRACE(testing::Message() << input.label << ", " << job.name);
            // Runs the job with the read of the stat database after
            // `readsFirst` reads failing, and counts those reads.
            unsigned statReads = 0;
            auto run = [&](const JobThreads& threads, unsigned readsFirst) {
                statReads = 0;
                const FaultyFileCalls faults({{kRead, EIO, readsFirst, 1, "stat.txt"}},
                                             [&](std::string_view call, const std::string& path) {
                                                 if (call == kRead && path.ends_with("stat.txt")) {
                                                     ++statReads;
                                                 }
                                             });
                return bench.Run(
                    [&](const std::string& stat, const std::string& app) {
                        return RunTelling(job, bench, stat, app, threads);
                    },
                    job.withNameList);
            };
            // One thread reads the whole small file at its first read.
            const RunResult readFailure = run(JobThreads{1}, 0);
            ASSERT_EQ(readFailure.outcome.failure, "EFOpenError");
            ASSERT_TRUE(NoTemporaryFile(readFailure.files));
            const RunResult untouched = run(JobThreads{1}, kNoFailure);
            ASSERT_EQ(untouched.outcome.failure, c.withShort ? "EStringListError" : "success");
            for (const int threads : {2, 4}) {
                // At most the three bytes read first, so that the chunks
                // are read as the line reader reads pieces of their size.
                for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}}) {
                    // The job took the threaded path: it read chunks of a byte
                    // a byte at a time, as far as the third record at least.
                    run(JobThreads{threads, chunk}, kNoFailure);
                    if (chunk == 1) {
                        ASSERT_GT(statReads, c.stat.find("1002"));
                    }
                    const unsigned reads = ReadsOf([&] { ReaderLines(bench.StatPath(), chunk); });
                    for (unsigned first = 0; first < reads; ++first) {
                        SCOPED_TRACE(testing::Message()
                                     << threads << " threads, chunks of " << chunk << ", " << first
                                     << " reads first");
                        // Met first when one thread reading pieces of the
                        // chunk's size hands it out before the failure.
                        std::vector<std::string> before;
                        {
                            const FaultyFileCalls faults({{kRead, EIO, first, 1, "stat.txt"}});
                            std::string failure;
                            before = ReaderLines(bench.StatPath(), chunk, &failure);
                        }
                        const bool shortFirst =
                            std::ranges::find(before, kShortRecord) != before.end();
                        ExpectSameRun(run(JobThreads{threads, chunk}, first),
                                      shortFirst ? untouched : readFailure);
                        if (HasFailure()) return;
                    }
                }
            }
            // A chunk larger than the file is read as one thread reads it,
            // read for read: the same end at whichever read fails, the last
            // (which finds the end, after the lines) too, and no read more.
            run(JobThreads{1}, kNoFailure);
            const unsigned oneThreadReads = statReads;
            for (unsigned first = 0; first <= oneThreadReads; ++first) {
                const RunResult one = run(JobThreads{1}, first);
                for (const int threads : kThreadCounts) {
                    SCOPED_TRACE(testing::Message()
                                 << threads << " threads, one chunk, " << first << " reads first");
                    ExpectSameRun(run(JobThreads{threads, 4096}, first), one);
                }
            }
        }
    }
}

}  // namespace
}  // namespace mobconv::test
