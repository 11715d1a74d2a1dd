// Each job end to end on files made from the input, in a folder of its own:
// a job either succeeds or throws one of the core's failures, and it never
// leaves a temporary file behind. Any other exception escapes to libFuzzer,
// which reports it as a crash. Each job runs again on a thread count and a
// chunk size taken from the input, in a folder of its own, and must end the
// same way with the same files, the same closing message and the same events
// told to its sink, in the same order, every one on the thread that ran it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "jobs/job_context.h"
#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "records/errors.h"
#include "records/text_input.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/support/told_events.h"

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

// How a run ended, with the program folder's path taken out of every text,
// since the runs have a folder each: the failure's message, or the closing
// message of a success; and each event that the run told, in order.
struct Told {
    std::optional<std::string> failure;
    std::string closing;
    std::vector<std::string> events;
};

// Runs `job` in `folder` on `threads` with a sink of its own. Whatever the
// job's threads come upon is told on the thread that started the job, so
// every event, of a failure too, is told on this one.
template <typename Job>
Told RunTelling(const std::string& folder, const mobconv::JobThreads& threads, Job job) {
    mobconv::test::ToldEvents events;
    Told told;
    told.failure = WithoutFolder(
        Fails([&] { told.closing = job(folder, mobconv::JobContext(threads, events)); }), folder);
    told.closing = *WithoutFolder(told.closing, folder);
    for (const std::string& line : events.told) told.events.push_back(*WithoutFolder(line, folder));
    for (const std::thread::id thread : events.threads) {
        FUZZ_CHECK(thread == std::this_thread::get_id());
    }
    return told;
}

// The two runs' events, printed where they differ, so that the crash's log
// shows how.
bool SameEvents(const Told& several, const Told& one) {
    if (several.events == one.events) return true;
    for (const auto& [label, told] : {std::pair{"one thread", &one}, {"threaded", &several}}) {
        std::fprintf(stderr, "told on %s:\n", label);
        for (const std::string& line : told->events) std::fprintf(stderr, "  %s\n", line.c_str());
    }
    return false;
}

// Runs `job` in `app` on one thread and in `threaded` on the threads asked,
// each folder holding `before` first: both end alike and leave the same
// files, and tell alike when they succeed. A stat database that does not
// convert from UTF-8 fails both, but not always with the same message: its
// lines before the character that fails are read or not by how the reads
// cut the file, so a short record among them may fail first on one path and
// not on the other.
template <typename Job>
void SameOnThreads(const std::string& app, const std::string& threaded,
                   const std::map<std::string, std::string>& before,
                   const mobconv::JobThreads& threads, bool statConverts, Job job) {
    for (const std::string& folder : {app, threaded}) {
        for (const auto& [name, bytes] : before) Write(folder + name, bytes);
    }
    const Told one = RunTelling(app, mobconv::JobThreads{1}, job);
    const Told several = RunTelling(threaded, threads, job);
    if (statConverts) {
        FUZZ_CHECK(several.failure == one.failure);
        FUZZ_CHECK(several.closing == one.closing);
        // A failing job tells what its reading had come upon by then, which
        // depends on how far the reads had gone; a job that succeeded read
        // every input whole.
        if (!one.failure) FUZZ_CHECK(SameEvents(several, one));
    } else {
        FUZZ_CHECK(one.failure && several.failure);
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
        [&](const std::string& dir, const auto& c) { return mobconv::MakeNameList(stat, dir, c); });
    SameOnThreads(app, threaded, {}, threads, statConverts,
                  [&](const std::string& dir, const auto& c) {
                      mobconv::MakeCheckList(stat, dir, c);
                      return std::string();
                  });
    const std::map<std::string, std::string> names{
        {"mob_jp.txt", ownNameList || !named ? nameList : FilesIn(app)["mob_jp.txt"]}};
    SameOnThreads(app, threaded, names, threads, statConverts,
                  [&](const std::string& dir, const auto& c) {
                      return mobconv::ConvertStatDb(stat, dir, c);
                  });
    SameOnThreads(app, threaded, {}, threads, statConverts,
                  [&](const std::string& dir, const auto& c) {
                      return mobconv::RunSurvey(stat, db, dir, mode, c);
                  });
    FUZZ_CHECK(NoTemporaryFile(threaded));
    return 0;
}
