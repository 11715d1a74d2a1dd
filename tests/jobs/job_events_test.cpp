// What a job tells goes to the sink that its context names, and to no other:
// jobs in one process at the same time, each with a sink of its own, each
// hear only their own inputs, waits and counts, in order, on the thread that
// started the job, also where the job's threads read the input. The counts
// come last, and only from a job that succeeded.
#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "job_test_support.h"
#include "jobs/job_context.h"
#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "records/platform/folder_lock.h"
#include "records/platform/system_error.h"
#include "tests/support/platform.h"
#include "tests/support/told_events.h"

namespace mobconv::test {
namespace {

// 名 before a comma in UTF-8 (no code page 932 text then), with and without
// a mark (and one record more); 名前 in UTF-16 little-endian with its mark.
const std::string kUtf8Source = "1,ALPHA,\xE5\x90\x8D,5\r\n2,BETA,b\r\n";
const std::string kMarkedSource = "\xEF\xBB\xBF" + kUtf8Source + "3,GAMMA,g\r\n";
constexpr char kUtf16Bytes[] =
    "\xFF\xFE"
    "1\0,\0A\0,\0\x0D\x54\x4D\x52\r\0\n\0";
const std::string kUtf16Source(kUtf16Bytes, sizeof kUtf16Bytes - 1);

// The jobs' own threads on inputs this small: several, in chunks of a few
// bytes, so that the reading is done on threads other than the job's.
constexpr JobThreads kOnThreads{4, 8};

struct Told {
    std::vector<std::string> told;
    bool onJobThread = true;
};

// Runs the names job on `source` into `app` with a sink of its own, on a
// thread of its own, and gives what it told.
std::future<Told> NamesJob(const std::string& source, const std::string& app, JobThreads threads) {
    return std::async(std::launch::async, [source, app, threads] {
        ToldEvents events;
        MakeNameList(source, app, JobContext(threads, events));
        Told result{events.told};
        for (const std::thread::id id : events.threads)
            result.onJobThread = result.onJobThread && id == std::this_thread::get_id();
        return result;
    });
}

TEST(JobEvents, EachJobHearsItsOwnInputsAndCountsOnItsOwnThread) {
    for (const JobThreads threads : {JobThreads{1}, kOnThreads}) {
        SCOPED_TRACE("threads " + std::to_string(threads.count));
        ScratchDir dir;
        dir.Write("a/src.txt", kUtf8Source);
        dir.Write("b/src.txt", kUtf16Source);
        dir.Write("c/src.txt", kMarkedSource);
        dir.MakeFolder("a/app");
        dir.MakeFolder("b/app");
        dir.MakeFolder("c/app");
        auto a = NamesJob(dir / "a/src.txt", dir / "a/app/", threads);
        auto b = NamesJob(dir / "b/src.txt", dir / "b/app/", threads);
        auto c = NamesJob(dir / "c/src.txt", dir / "c/app/", threads);
        const Told toldA = a.get();
        const Told toldB = b.get();
        const Told toldC = c.get();
        EXPECT_EQ((std::vector<std::string>{"input " + (dir / "a/src.txt") + " 1", "names 2 2"}),
                  toldA.told);
        EXPECT_EQ((std::vector<std::string>{"input " + (dir / "b/src.txt") + " 2", "names 1 1"}),
                  toldB.told);
        EXPECT_EQ((std::vector<std::string>{"input " + (dir / "c/src.txt") + " 1", "names 3 3"}),
                  toldC.told);
        EXPECT_TRUE(toldA.onJobThread);
        EXPECT_TRUE(toldB.onJobThread);
        EXPECT_TRUE(toldC.onJobThread);
    }
}

// The convert job reads two inputs: each told once, in the order read (the
// stat database read whole only after the name list), and its counts after
// them.
TEST(JobEvents, AJobTellsItsInputsInTheOrderItFinishedThem) {
    for (const JobThreads threads : {JobThreads{1}, kOnThreads}) {
        SCOPED_TRACE("threads " + std::to_string(threads.count));
        ScratchDir dir;
        dir.Write("stat.txt", "1,ALPHA,Alpha,\xE5\x90\x8D,5\r\n");
        dir.Write("app/mob_jp.txt",
                  "\xEF\xBB\xBF"
                  "ALPHA=\xE5\x90\x8D\r\n");
        ToldEvents events;
        ConvertStatDb(dir / "stat.txt", dir / "app/", JobContext(threads, events));
        EXPECT_EQ((std::vector<std::string>{"input " + (dir / "app/mob_jp.txt") + " 1",
                                            "input " + (dir / "stat.txt") + " 1", "convert 1 0 0"}),
                  events.told);
    }
}

// A job that waits for the lock of its folder tells its own sink, once; a
// job in another folder at the same time hears of no wait.
TEST(JobEvents, AWaitForTheFolderIsToldToTheWaitingJobOnly) {
    ScratchDir dir;
    dir.Write("src.txt", "1,ALPHA,Alpha\r\n");
    dir.MakeFolder("held");
    dir.MakeFolder("free");
    std::promise<void> letGo;
    std::promise<void> taken;
    std::thread holder([&] {
        const platform::FolderLock lock(dir / "held", NoJobEvents());
        taken.set_value();
        letGo.get_future().wait();
    });
    taken.get_future().wait();
    ToldEvents waiting;
    bool released = false;
    waiting.onWait = [&](const std::string&) {
        released = true;
        letGo.set_value();
    };
    auto other = NamesJob(dir / "src.txt", dir / "free/", JobThreads{1});
    MakeNameList(dir / "src.txt", dir / "held/", JobContext(waiting));
    holder.join();
    EXPECT_TRUE(released);
    EXPECT_EQ((std::vector<std::string>{"waiting " + (dir / "held/"), "names 1 1"}), waiting.told);
    EXPECT_EQ(std::vector<std::string>{"names 1 1"}, other.get().told);
}

// Where the lock file's name is taken by a folder the job goes on without a
// lock and tells why (POSIX: on Windows it goes on without a word, as it does
// for a folder it may not write).
TEST(JobEvents, GoingOnWithoutALockIsToldWithWhy) {
    if (kOnWindows) GTEST_SKIP() << "told only where the system says why";
    ScratchDir dir;
    dir.Write("src.txt", "1,ALPHA,Alpha\r\n");
    dir.MakeFolder("app/" + std::string(platform::kLockFileName));
    ToldEvents events;
    MakeNameList(dir / "src.txt", dir / "app/", JobContext(events));
    ASSERT_EQ(2U, events.told.size());
    EXPECT_EQ("no lock 0 " + platform::SystemErrorText(EISDIR), events.told[0]);
}

// Each job, with an output that it writes last: the job fails there when a
// folder has that output's name, after it read all its input.
struct CountingJob {
    std::string_view name;
    std::string_view lastOutput;
    void (*run)(const ScratchDir& dir, const JobContext& context);
    std::string_view counts;
};
const CountingJob kCountingJobs[] = {
    {"Names", "mob_jp.txt",
     [](const ScratchDir& dir, const JobContext& c) {
         MakeNameList(dir / "stat.txt", dir / "app/", c);
     },
     "names 2 2"},
    {"Convert", "Error.txt",
     [](const ScratchDir& dir, const JobContext& c) {
         ConvertStatDb(dir / "stat.txt", dir / "app/", c);
     },
     "convert 1 1 1"},
    {"Survey", "mobReport.txt",
     [](const ScratchDir& dir, const JobContext& c) {
         RunSurvey(dir / "stat.txt", dir / "db/", dir / "app/", ReportMode::Short, c);
     },
     "survey 1 0 0 0 0 0 0 0"},
};

// The stat database in UTF-8 with its mark, so that reading it is told; a
// name list in code page 932 (ア and ガ) with a name that no record uses; a
// database with one finding in its first file.
void WriteCountedInputs(const ScratchDir& dir) {
    dir.Write("stat.txt", "\xEF\xBB\xBF" + std::string(kStatDb));
    dir.Write("app/mob_jp.txt", "ALPHA=\x83\x41\r\nGAMMA=\x83\x4B\r\n");
    WriteQuietDatabase(dir, "db/");
    dir.Write("db/" + std::string(kDatabaseFileNames[0]), Lines({"//header", "ALPHA", "ZOMBIE"}));
}

// A job that succeeded tells its counts once, after what it read; one that
// failed at its last output told what it read, and no counts.
TEST(JobEvents, OnlyAJobThatSucceededTellsItsCountsAndLast) {
    for (const CountingJob& job : kCountingJobs) {
        for (const JobThreads threads : {JobThreads{1}, kOnThreads}) {
            for (const bool fails : {false, true}) {
                SCOPED_TRACE(testing::Message() << job.name << ", threads " << threads.count
                                                << (fails ? ", failing" : ""));
                ScratchDir dir;
                WriteCountedInputs(dir);
                if (fails) {
                    dir.Remove("app/" + std::string(job.lastOutput));
                    dir.MakeFolder("app/" + std::string(job.lastOutput));
                }
                ToldEvents events;
                const Outcome outcome = RunJob([&] { job.run(dir, JobContext(threads, events)); });
                EXPECT_EQ(fails ? "EFCreateError" : "success", outcome.failure) << outcome.message;
                std::vector<std::string> expected{"input " + (dir / "stat.txt") + " 1"};
                if (!fails) expected.emplace_back(job.counts);
                EXPECT_EQ(expected, events.told);
            }
        }
    }
}

}  // namespace
}  // namespace mobconv::test
