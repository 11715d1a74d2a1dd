// Input that no user should send but some will: binary garbage, a huge line,
// NUL bytes, broken double-byte characters, a UTF-8 byte-order mark, paths
// that name no regular file, a sparse file of 2 GiB. Every job either gives
// what the rules say or fails with one of its failure classes, and a failure
// leaves the program folder as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "records/errors.h"
#include "records/line_list.h"
#include "reliability_support.h"
#include "tests/support/job_outputs.h"
#include "tests/support/line_lists.h"

namespace mobconv::reliability {
namespace {

using test::LinesOf;

// 名前
constexpr std::string_view kNamae = "\x96\xBC\x91\x4F";

Files EarlierRun() {
    return {
        {"mob_jp.txt", "ALPHA=earlier\r\n"},
        {"mob_jp_stat_db.txt", "earlier converted\r\n"},
        {"Error.txt", "earlier errors\r\n"},
        {"mobReport.txt", "earlier report\r\n"},
    };
}

bool IsFailureClass(const std::string& failure) {
    return failure == "EStringListError" || failure == "EFOpenError" ||
           failure == "EFCreateError" || failure == "EWriteError";
}

// Random bytes as every input of every job, over a few seeds and sizes:
// success or one of the failure classes, and on failure nothing written.
TEST(Garbage, EveryJobSucceedsOrFailsCleanly) {
    constexpr std::size_t kSizes[] = {1, 17, 300, 4096, 70000};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (const std::size_t size : kSizes) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(size) + " bytes");
            ScratchDir scratch;
            const std::string db = scratch / "db/";
            MakeFolder(db);
            const std::string bytes = Garbage(size, seed);
            WriteFile(scratch / "input.txt", bytes);
            for (std::size_t i = 0; i < kSurveyedFiles.size(); ++i) {
                WriteFile(db + std::string(kSurveyedFiles[i].name),
                          Garbage(size, seed * 100 + static_cast<unsigned>(i)));
            }

            // Read as a file or split as a text: the same lines.
            TLineList loaded;
            loaded.LoadLines(scratch / "input.txt");
            TLineList split;
            split.SplitLines(bytes);
            EXPECT_EQ(LinesOf(split), LinesOf(loaded));

            // Each job in a program folder of its own, as an earlier run left it.
            const std::function<void(const std::string&)> jobs[] = {
                [&](const std::string& app) { MakeNameList(scratch / "input.txt", app); },
                [&](const std::string& app) { ConvertStatDb(scratch / "input.txt", app); },
                [&](const std::string& app) {
                    RunSurvey(scratch / "input.txt", db, app, ReportMode::Short);
                },
                [&](const std::string& app) {
                    RunSurvey(scratch / "input.txt", db, app, ReportMode::Full);
                },
            };
            int number = 0;
            for (const auto& job : jobs) {
                const std::string app = scratch / ("app" + std::to_string(number++) + "/");
                MakeFolder(app);
                Files earlier = EarlierRun();
                earlier["mob_jp.txt"] = Garbage(size, seed + 7);  // the converter's input
                WriteFiles(app, earlier);
                const Outcome outcome = RunJob([&] { job(app); });
                Files after = Snapshot(app);
                if (outcome.failure == "success") continue;
                EXPECT_TRUE(IsFailureClass(outcome.failure))
                    << outcome.failure << ": " << outcome.message;
                // Step 1 of the survey may have written its check list.
                after.erase("mob_jp_chk.txt");
                EXPECT_FILES(earlier, after);
            }
        }
    }
}

// One line of 100 MB goes through whole: read, split and written back.
TEST(HugeLine, HundredMegabytesInOneRecord) {
    constexpr std::size_t kSize = std::size_t{100} << 20;
    ScratchDir scratch;
    const std::string value(kSize, 'x');
    WriteFile(scratch / "source.txt", "1,NAME," + value + "\r\n");

    const Outcome outcome = RunJob([&] { MakeNameList(scratch / "source.txt", scratch.Folder()); });

    EXPECT_EQ("success", outcome.failure) << outcome.message;
    const auto written = ReadFile(scratch / "mob_jp.txt");
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(kSize + 7, written->size());
    EXPECT_TRUE(*written == "NAME=" + value + "\r\n") << Hex(written->substr(0, 16));
}

// A long English name that is nearly, but not quite, a run of one letter,
// in a line of millions of that letter: the converter's search for the name
// must not compare it again at every place (that would take hours); the
// name is not there, so the line keeps its bytes but for the quotes.
TEST(HugeLine, LongNameInALongRunOfOneLetter) {
    ScratchDir scratch;
    const std::string name = std::string(100'000, 'a') + "b";
    const std::string run(4'000'000, 'a');
    WriteFile(scratch / "stat.txt", "1,KEY," + name + "," + run + "\r\n");
    WriteFile(scratch / "mob_jp.txt", "");

    const Outcome outcome = RunJob([&] { ConvertStatDb(scratch / "stat.txt", scratch.Folder()); });

    EXPECT_EQ("success", outcome.failure) << outcome.message;
    const auto written = ReadFile(scratch / "mob_jp_stat_db.txt");
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(*written == "1,KEY,\"" + name + "\"," + run + "\r\n")
        << Hex(written->substr(0, 16));
}

struct NameListCase {
    std::string_view name;
    std::string_view source;
    std::string_view written;  // mob_jp.txt after the job
    std::string_view failure;  // "success" or the failure class
};

// Rows print as their names in test listings.
void PrintTo(const NameListCase& row, std::ostream* os) { *os << row.name; }

// What the name list builder makes of broken bytes. A lead byte before a
// comma or a quote takes that byte as its second one, so the comma separates
// nothing and the quote closes nothing.
constexpr NameListCase kNameListCases[] = {
    {"nul_mid_line", {"1,A,x\0y\r\n2,B,z\r\n", 16}, "A=x\r\n", "success"},
    {"nul_first",
     {"\0"
      "1,A,x\r\n",
      8},
     "",
     "success"},
    {"lone_lead_byte_at_line_end", "1,A,b\x82\r\n2,B,c\r\n", "A=b\x82\r\nB=c\r\n", "success"},
    {"lone_lead_byte_at_file_end", "1,A,b\x82", "A=b\x82\r\n", "success"},
    {"lone_lead_byte_alone", "1,A,\x82", "A=\x82\r\n", "success"},
    {"lead_byte_before_comma", "1,A\x82,b,c\r\n", "A\x82,b=c\r\n", "success"},
    {"lead_byte_before_comma_too_few_fields", "1,A\x82,b\r\n", "ALPHA=earlier\r\n",
     "EStringListError"},
    {"lead_byte_before_closing_quote", "1,\"A\x82\",b\",c\r\n", "A\x82\",b=c\r\n", "success"},
    {"lead_byte_before_quote_unclosed", "1,\"A\x82\",b\r\n", "ALPHA=earlier\r\n",
     "EStringListError"},
    {"lead_byte_before_equals", "1,A\x82=B,c\r\n", "A\x82=B=c\r\n", "success"},
    // A byte-order mark makes the file UTF-8 and goes; another one later in
    // the text is U+FEFF, which code page 932 lacks.
    {"utf8_bom",
     "\xEF\xBB\xBF"
     "1,A,b\r\n",
     "A=b\r\n", "success"},
    {"utf8_bom_in_name",
     "\xEF\xBB\xBF,A,b\r\n"
     "2,\xEF\xBB\xBF"
     "B,c\r\n",
     "ALPHA=earlier\r\n", "EFOpenError"},
    // 名前 in UTF-8 is also ordinary code page 932 text (three kanji, 蜷榊燕):
    // its UTF-8 reading is Japanese, so it is read as UTF-8.
    {"utf8_text_valid_as_both", "1,A,\xE5\x90\x8D\xE5\x89\x8D\r\n", "A=\x96\xBC\x91\x4F\r\n",
     "success"},
    // ﾃｩ, or é in UTF-8: Latin is no Japanese reading, so code page 932,
    // byte for byte.
    {"halfwidth_kana_valid_as_both", "1,A,\xC3\xA9\r\n", "A=\xC3\xA9\r\n", "success"},
    // UTF-8 on the first line, code page 932 on the second: refused.
    {"utf8_then_cp932", "1,A,\xE5\x90\x8D\r\n2,B,\x96\xBC\r\n", "ALPHA=earlier\r\n", "EFOpenError"},
    // 名 in UTF-8 is not: read as code page 932 its last byte would take the
    // comma after it as a second byte. Converted, the comma stays a comma.
    {"utf8_text_before_comma", "1,A,\xE5\x90\x8D,b\r\n", "A=\x96\xBC\r\n", "success"},
    {"utf8_name_before_comma", "1,\xE5\x90\x8D,b,c\r\n", "\x96\xBC=b\r\n", "success"},
};

class NameListInput : public ::testing::TestWithParam<NameListCase> {};

TEST_P(NameListInput, WritesWhatTheRulesGive) {
    const NameListCase& c = GetParam();
    ScratchDir scratch;
    WriteFile(scratch / "source.txt", c.source);
    WriteFile(scratch / "mob_jp.txt", "ALPHA=earlier\r\n");

    const Outcome outcome = RunJob([&] { MakeNameList(scratch / "source.txt", scratch.Folder()); });

    EXPECT_EQ(c.failure, outcome.failure) << Hex(outcome.message);
    EXPECT_BYTES(c.written, ReadFile(scratch / "mob_jp.txt").value_or("<missing>"));
    EXPECT_EQ(2u, Snapshot(scratch.Folder()).size()) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(BrokenBytes, NameListInput, ::testing::ValuesIn(kNameListCases),
                         RowName());

// A byte-order mark makes an input UTF-8: the converter reads the stat
// database and the name list as their code page 932 forms. The mark followed
// by bytes that are no UTF-8 (code page 932 text) fails the job, naming the
// line, and writes nothing.
TEST(Utf8Bom, ConverterReadsMarkedFilesAsUtf8) {
    ScratchDir scratch;
    WriteFile(scratch / "stat.txt",
              "\xEF\xBB\xBF"
              "1,A,Name\r\n2,B,Other\r\n");
    WriteFile(scratch / "mob_jp.txt",
              "\xEF\xBB\xBF"
              "B=x\r\nA=\xE5\x90\x8D\xE5\x89\x8D\r\n");

    const Outcome outcome = RunJob([&] { ConvertStatDb(scratch / "stat.txt", scratch.Folder()); });

    EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
    EXPECT_BYTES("1,A,\"" + std::string(kNamae) + "\"\r\n2,B,\"x\"\r\n",
                 ReadFile(scratch / "mob_jp_stat_db.txt").value_or("<missing>"));
    EXPECT_BYTES(test::ErrorTxt("", ""), ReadFile(scratch / "Error.txt").value_or("<missing>"));
}

TEST(Utf8Bom, MarkBeforeCodePage932FailsTheJob) {
    ScratchDir scratch;
    WriteFile(scratch / "stat.txt", "1,A,Name\r\n");
    WriteFile(scratch / "mob_jp.txt",
              "\xEF\xBB\xBF"
              "B=x\r\nA=" +
                  std::string(kNamae) + "\r\n");

    const Outcome outcome = RunJob([&] { ConvertStatDb(scratch / "stat.txt", scratch.Folder()); });

    EXPECT_EQ("EFOpenError", outcome.failure);
    EXPECT_BYTES(InvalidUtf8Message(scratch / "mob_jp.txt", 2, "\x96"), outcome.message);
    EXPECT_FALSE(ReadFile(scratch / "mob_jp_stat_db.txt").has_value());
    EXPECT_FALSE(ReadFile(scratch / "Error.txt").has_value());
}

enum class Kind { Folder, Fifo, Device };

struct PathCase {
    std::string_view name;
    std::string_view input;  // which input; relative to the scratch folder
    Kind kind;
    int job;  // index into kPathJobs
};

// Rows print as their names in test listings.
void PrintTo(const PathCase& row, std::ostream* os) { *os << row.name; }

// 0: name list, 1: converter, 2: survey. The database folder is db/ and
// the program folder is app/.
void RunPathJob(int job, const ScratchDir& scratch) {
    const std::string app = scratch / "app/";
    switch (job) {
        case 0:
            MakeNameList(scratch / "source.txt", app);
            break;
        case 1:
            ConvertStatDb(scratch / "stat.txt", app);
            break;
        default:
            RunSurvey(scratch / "stat.txt", scratch / "db/", app, ReportMode::Short);
            break;
    }
}

constexpr PathCase kPathCases[] = {
    {"names_source_folder", "source.txt", Kind::Folder, 0},
    {"names_source_fifo", "source.txt", Kind::Fifo, 0},
    {"names_source_device", "source.txt", Kind::Device, 0},
    {"convert_stat_db_folder", "stat.txt", Kind::Folder, 1},
    {"convert_stat_db_fifo", "stat.txt", Kind::Fifo, 1},
    {"convert_name_list_folder", "app/mob_jp.txt", Kind::Folder, 1},
    {"convert_name_list_fifo", "app/mob_jp.txt", Kind::Fifo, 1},
    {"survey_stat_db_fifo", "stat.txt", Kind::Fifo, 2},
    {"survey_database_file_folder", "db/summon_mob.txt", Kind::Folder, 2},
    {"survey_database_file_fifo", "db/mob_mvp_db.txt", Kind::Fifo, 2},
};

class PathInput : public ::testing::TestWithParam<PathCase> {};

// Never blocks on a FIFO without a writer and never reads a device forever.
TEST_P(PathInput, IsAnOpenFailure) {
    const PathCase& c = GetParam();
    ScratchDir scratch;
    const std::string app = scratch / "app/";
    MakeFolder(app);
    MakeFolder(scratch / "db");
    WriteFile(scratch / "source.txt", "1,A,b\r\n");
    WriteFile(scratch / "stat.txt", "1,A,b\r\n");
    for (const SurveyedFile& file : kSurveyedFiles) {
        WriteFile(scratch / ("db/" + std::string(file.name)), "header\r\nA,A,A,A,A,A\r\n");
    }
    Files earlier = EarlierRun();
    WriteFiles(app, earlier);

    const std::string input = scratch / c.input;
    std::string path = input;
    ::unlink(input.c_str());
    switch (c.kind) {
        case Kind::Folder:
            MakeFolder(input);
            break;
        case Kind::Fifo:
            MakeFifo(input);
            break;
        case Kind::Device:
            ASSERT_EQ(0, ::symlink("/dev/zero", input.c_str()));
            break;
    }
    if (c.input == "app/mob_jp.txt")
        earlier["mob_jp.txt"] = c.kind == Kind::Folder ? "<folder>" : "<fifo>";

    const Outcome outcome = RunJob([&] { RunPathJob(c.job, scratch); });

    EXPECT_EQ("EFOpenError", outcome.failure);
    EXPECT_BYTES(OpenFailure(path, c.kind == Kind::Folder ? SystemText(EISDIR)
                                                          : std::string(kNotRegularFile)),
                 outcome.message);
    Files after = Snapshot(app);
    // Step 1 of the survey has written its check list before step 2 fails.
    if (c.job == 2 && c.input.substr(0, 3) == "db/") {
        EXPECT_BYTES("A=b\r\n", after["mob_jp_chk.txt"]);
        after.erase("mob_jp_chk.txt");
    }
    EXPECT_FILES(earlier, after);
}

INSTANTIATE_TEST_SUITE_P(NoRegularFile, PathInput, ::testing::ValuesIn(kPathCases), RowName());

// A sparse file of `size` bytes (all NUL), or an empty optional where the
// file system can't hold one.
std::optional<std::string> MakeSparseFile(const ScratchDir& scratch, off_t size) {
    const std::string path = scratch / "sparse.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return std::nullopt;
    const bool made = ::ftruncate(fd, size) == 0;
    struct stat st {};
    const bool sparse = made && ::fstat(fd, &st) == 0 && st.st_blocks < 2048;
    ::close(fd);
    if (!sparse) return std::nullopt;
    return path;
}

constexpr off_t kTwoGiB = off_t{1} << 31;

// A sparse file reads as zeros, and the first NUL ends a text file: reading
// stops at once, so files of 2 GiB and more cost neither time nor memory and
// give no lines. The job writes an empty name list over the earlier one.
TEST(SparseFile, TwoGigabytesAndMoreReadAsNoLines) {
    for (const off_t size : {kTwoGiB - 1, kTwoGiB, 3 * kTwoGiB}) {
        SCOPED_TRACE("size " + std::to_string(size));
        ScratchDir scratch;
        const auto path = MakeSparseFile(scratch, size);
        if (!path) GTEST_SKIP() << "no sparse files here";
        WriteFile(scratch / "mob_jp.txt", "ALPHA=earlier\r\n");

        TLineList list;
        list.AppendLine("earlier");
        const Outcome load = RunJob([&] { list.LoadLines(*path); });
        EXPECT_EQ("success", load.failure) << Hex(load.message);

        const Outcome job = RunJob([&] { MakeNameList(*path, scratch.Folder()); });
        EXPECT_EQ("success", job.failure) << Hex(job.message);
        EXPECT_BYTES("", ReadFile(scratch / "mob_jp.txt").value_or("<missing>"));
    }
}

// Text before the first NUL of a large sparse file is still read.
TEST(SparseFile, TextBeforeTheZerosIsRead) {
    ScratchDir scratch;
    const auto path = MakeSparseFile(scratch, kTwoGiB);
    if (!path) GTEST_SKIP() << "no sparse files here";
    {
        const int fd = ::open(path->c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string head = "7,ALPHA,Name\r\n";
        ASSERT_EQ(static_cast<ssize_t>(head.size()), ::pwrite(fd, head.data(), head.size(), 0));
        ::close(fd);
    }
    const Outcome job = RunJob([&] { MakeNameList(*path, scratch.Folder()); });
    EXPECT_EQ("success", job.failure) << Hex(job.message);
    EXPECT_BYTES("ALPHA=Name\r\n", ReadFile(scratch / "mob_jp.txt").value_or("<missing>"));
}

}  // namespace
}  // namespace mobconv::reliability
