// Every job in a program folder whose path is over 300 characters of
// Japanese folder names, reading its inputs from another such folder: on
// Windows that is past MAX_PATH, which the long path form lifts (wine does
// not enforce the limit, so the form itself is tested in the records tests).
#include <string>

#include "job_table.h"
#include "records/file_system.h"

namespace mobconv::reliability {
namespace {

// フォルダー名 (6 characters, 18 bytes in UTF-8), many times over.
constexpr std::string_view kFolderName =
    "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80\xE3\x83\xBC\xE5\x90\x8D";
constexpr std::size_t kCharacters = 310;

// A folder below `base` whose full path has over kCharacters characters.
std::string DeepFolder(const std::string& base) {
    std::string folder = base;
    std::size_t characters = base.size();
    for (int level = 0; characters < kCharacters; ++level) {
        folder += std::string(kFolderName) + std::to_string(level) + "/";
        characters += 6 + std::to_string(level).size() + 1;
        MakeFolder(folder);
    }
    return folder;
}

// The files of a folder of any path length, read by the core's own reader
// (the C++ library's keeps to MAX_PATH on Windows).
Files FilesIn(const std::string& folder) {
    Files files;
    for (const std::string& name : test::FileNamesIn(folder)) {
        const fs::FileText text = fs::ReadText(folder + name);
        files[name] = std::string(text.bytes.data(), text.size);
    }
    return files;
}

class LongPathTest : public ::testing::TestWithParam<JobKind> {};

TEST_P(LongPathTest, EveryJobSavesInADeepJapaneseFolder) {
    const JobKind& job = GetParam();
    const GoodRun good = RunGood(job, 0);
    ScratchDir scratch;
    const Layout layout{DeepFolder(scratch / "in/"), DeepFolder(scratch / "app/")};
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());
    std::string message;
    const Outcome outcome = RunJob([&] { message = job.run(layout); });
    EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
    EXPECT_FILES(good.folder, FilesIn(layout.app));
}

INSTANTIATE_TEST_SUITE_P(EveryJob, LongPathTest, ::testing::ValuesIn(JobKinds()),
                         [](const ::testing::TestParamInfo<JobKind>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace mobconv::reliability
