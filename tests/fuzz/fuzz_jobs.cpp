// Each job end to end on files made from the input, in a folder of its own:
// a job either succeeds or throws one of the core's failures, and it never
// leaves a temporary file behind. Any other exception escapes to libFuzzer,
// which reports it as a crash. Each job runs again on a thread count and a
// chunk size taken from the input, in a folder of its own, and must end the
// same way with the same files.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "records/errors.h"
#include "records/text_input.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

namespace stdfs = std::filesystem;

using mobconv::fuzz::Write;

// The scratch folder with the folders of one input.
void Reset(const mobconv::fuzz::Scratch& scratch) {
    scratch.Clear();
    for (const char* folder : {"app", "threaded", "db"}) {
        stdfs::create_directory(scratch.Root() + folder);
    }
}

bool NoTemporaryFile(const std::string& folder) {
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        if (entry.path().filename().string().front() == '.') return false;
    }
    return true;
}

// Runs a job; the core's failures are an expected end: the message of the
// failure, or none for a success.
template <typename Job>
std::optional<std::string> Fails(Job job) {
    try {
        job();
        return std::nullopt;
    } catch (const mobconv::Exception& e) {
        return e.Message();
    }
}
template <typename Job>
bool Succeeds(Job job) {
    return !Fails(job);
}

// Every regular file of a folder by name, with its bytes.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The failure's message with the program folder's path taken out, since the
// two runs have a folder each.
std::optional<std::string> WithoutFolder(std::optional<std::string> message,
                                         const std::string& folder) {
    if (!message) return message;
    for (std::size_t at = message->find(folder); at != std::string::npos;
         at = message->find(folder, at)) {
        message->replace(at, folder.size(), "<folder>/");
    }
    return message;
}

// Runs `job` in `app` on one thread and in `threaded` on the threads asked,
// each folder holding `before` first: both end alike and leave the same files.
// A stat database that does not convert from UTF-8 fails both, but not always
// with the same message: its lines before the character that fails are read
// or not by how the reads cut the file, so a short record among them may
// fail first on one path and not on the other.
template <typename Job>
void SameOnThreads(const std::string& app, const std::string& threaded,
                   const std::map<std::string, std::string>& before,
                   const mobconv::JobThreads& threads, bool statConverts, Job job) {
    for (const std::string& folder : {app, threaded}) {
        for (const auto& [name, bytes] : before) Write(folder + name, bytes);
    }
    const std::optional<std::string> one = Fails([&] { job(app, mobconv::JobThreads{1}); });
    const std::optional<std::string> several = Fails([&] { job(threaded, threads); });
    if (statConverts) {
        FUZZ_CHECK(WithoutFolder(several, threaded) == WithoutFolder(one, app));
    } else {
        FUZZ_CHECK(one && several);
    }
    FUZZ_CHECK(FilesIn(threaded) == FilesIn(app));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const mobconv::fuzz::Scratch scratch;
    Reset(scratch);
    const std::string& root = scratch.Root();
    const std::string app = root + "app/";
    const std::string db = root + "db/";

    FuzzedDataProvider provider(data, size);
    const std::string stat = root + "stat.txt";
    Write(stat, provider.ConsumeRandomLengthString());
    const std::string nameList = provider.ConsumeRandomLengthString();
    for (const mobconv::SurveyedFile& file : mobconv::kSurveyedFiles) {
        Write(db + std::string(file.name), provider.ConsumeRandomLengthString());
    }
    const bool ownNameList = provider.ConsumeBool();
    const auto mode =
        provider.ConsumeBool() ? mobconv::ReportMode::Short : mobconv::ReportMode::Full;
    const mobconv::JobThreads threads{provider.ConsumeIntegralInRange(2, 4),
                                      provider.ConsumeIntegralInRange<std::size_t>(1, 4096)};

    const bool named = Succeeds([&] { mobconv::MakeNameList(stat, app); });
    FUZZ_CHECK(NoTemporaryFile(app));
    FUZZ_CHECK(stdfs::exists(app + "mob_jp.txt") == named);
    // The converter reads the name list just built, or one from the input.
    if (ownNameList || !named) Write(app + "mob_jp.txt", nameList);

    const bool converted = Succeeds([&] { mobconv::ConvertStatDb(stat, app); });
    FUZZ_CHECK(NoTemporaryFile(app));
    FUZZ_CHECK(stdfs::exists(app + "mob_jp_stat_db.txt") == converted);
    FUZZ_CHECK(stdfs::exists(app + "Error.txt") == converted);

    const bool surveyed = Succeeds([&] { mobconv::RunSurvey(stat, db, app, mode); });
    FUZZ_CHECK(NoTemporaryFile(app));
    FUZZ_CHECK(stdfs::exists(app + "mobReport.txt") == surveyed);
    if (surveyed) FUZZ_CHECK(!stdfs::exists(app + "mob_jp_chk.txt"));

    // The same jobs on one thread and on several, each pair from the same
    // folder contents: the name list that the converter found above.
    const std::string threaded = root + "threaded/";
    const bool statConverts = Succeeds([&] { mobconv::ReadInputText(stat); });
    for (const std::string& folder : {app, threaded}) {
        for (const auto& [name, bytes] : FilesIn(folder)) stdfs::remove(folder + name);
    }
    SameOnThreads(
        app, threaded, {}, threads, statConverts,
        [&](const std::string& dir, const auto& t) { mobconv::MakeNameList(stat, dir, t); });
    SameOnThreads(
        app, threaded, {}, threads, statConverts,
        [&](const std::string& dir, const auto& t) { mobconv::MakeCheckList(stat, dir, t); });
    const std::map<std::string, std::string> names{
        {"mob_jp.txt", ownNameList || !named ? nameList : FilesIn(app)["mob_jp.txt"]}};
    SameOnThreads(
        app, threaded, names, threads, statConverts,
        [&](const std::string& dir, const auto& t) { mobconv::ConvertStatDb(stat, dir, t); });
    SameOnThreads(
        app, threaded, {}, threads, statConverts,
        [&](const std::string& dir, const auto& t) { mobconv::RunSurvey(stat, db, dir, mode, t); });
    FUZZ_CHECK(NoTemporaryFile(threaded));
    return 0;
}
