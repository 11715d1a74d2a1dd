// Every file that a job writes, under every fault that can stop the write: the
// program folder not writable, the name taken by a folder or a FIFO, a short
// write (the file size limit), a full file system. Each case checks the failure
// and its message, and that the program folder holds the earlier run's files,
// byte for byte, plus the outputs that the job had finished before the fault,
// and no temporary file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "reliability_support.h"

namespace mobconv::reliability {
namespace {

constexpr std::size_t kPage = 4096;

// 名前
constexpr std::string_view kNamae = "\x96\xBC\x91\x4F";

// Inputs large enough that every output spans several pages, and each job's
// second output is larger than its first, so that one limit can fall between.
std::string StatDb() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += std::to_string(1000 + i) + ",NAME" + std::to_string(i) +
                ",Value_of_monster_number_" + std::to_string(i) + ",5\r\n";
    }
    return text;
}

// The converter's name list: every even name, and many that no record uses.
std::string NameList() {
    std::string text;
    for (int i = 0; i < 2000; i += 2) {
        text += "NAME" + std::to_string(i) + "=" + std::string(kNamae) + std::to_string(i) + "\r\n";
    }
    for (int i = 0; i < 3000; ++i) text += "UNUSED_" + std::to_string(i) + "=x\r\n";
    return text;
}

std::string DropDb() {
    std::string text = "header\r\n";
    for (int i = 0; i < 5000; ++i) text += "UNKNOWN_MONSTER_" + std::to_string(i) + ",1,2\r\n";
    return text;
}

Files Inputs() {
    Files files{{"stat.txt", StatDb()}, {"db", "<folder>"}};
    for (const SurveyedFile& file : kSurveyedFiles)
        files["db/" + std::string(file.name)] = "header\r\n";
    files["db/mob_drop_db.txt"] = DropDb();
    return files;
}

// What an earlier run left in the program folder.
Files EarlierRun() {
    return {
        {"mob_jp.txt", NameList()},
        {"mob_jp_stat_db.txt", "earlier converted\r\n"},
        {"Error.txt", "earlier errors\r\n"},
        {"mobReport.txt", "earlier report\r\n"},
        {"mob_jp_chk.txt", "NAME0=left by an earlier failed run\r\n"},
    };
}

struct Layout {
    std::string in;   // the inputs
    std::string app;  // the program folder
};

struct Job {
    std::string_view name;
    std::vector<std::string_view> writes;  // in the order the job writes them
    void (*run)(const Layout&);
};

const Job kJobs[] = {
    {"Names", {"mob_jp.txt"}, [](const Layout& l) { MakeNameList(l.in + "stat.txt", l.app); }},
    {"Convert",
     {"mob_jp_stat_db.txt", "Error.txt"},
     [](const Layout& l) { ConvertStatDb(l.in + "stat.txt", l.app); }},
    {"Survey",
     {"mob_jp_chk.txt", "mobReport.txt"},
     [](const Layout& l) { RunSurvey(l.in + "stat.txt", l.in + "db/", l.app, ReportMode::Short); }},
    {"SurveyStep",
     {"mobReport.txt"},
     [](const Layout& l) { SurveyDatabase(l.in + "db/", l.app, ReportMode::Short); }},
};

enum class Fault { Unwritable, FolderInTheWay, FifoInTheWay, ShortWrite, FullDisk };

struct FaultCase {
    std::string name;
    const Job* job;
    std::size_t failing;  // index into job->writes
    Fault fault;
};

// Rows print as their names in test listings.
void PrintTo(const FaultCase& row, std::ostream* os) { *os << row.name; }

std::vector<FaultCase> AllCases() {
    const std::pair<Fault, std::string_view> faults[] = {
        {Fault::Unwritable, "Unwritable"},     {Fault::FolderInTheWay, "FolderInTheWay"},
        {Fault::FifoInTheWay, "FifoInTheWay"}, {Fault::ShortWrite, "ShortWrite"},
        {Fault::FullDisk, "FullDisk"},
    };
    std::vector<FaultCase> cases;
    for (const Job& job : kJobs) {
        for (std::size_t i = 0; i < job.writes.size(); ++i) {
            for (const auto& [fault, faultName] : faults) {
                // A folder that can't be written stops a job at its first file.
                if (fault == Fault::Unwritable && i > 0) continue;
                std::string name = std::string(job.name) + "_" + std::string(job.writes[i]) + "_" +
                                   std::string(faultName);
                for (char& c : name) {
                    if (c == '.') c = '_';
                }
                cases.push_back({name, &job, i, fault});
            }
        }
    }
    return cases;
}

std::size_t Pages(std::size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

std::size_t PagesOf(const Files& files) {
    std::size_t total = 0;
    for (const auto& entry : files) total += Pages(entry.second.size());
    return total;
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {
  protected:
    // What each output holds after a successful run from the earlier state.
    static Files GoodOutputs(const Job& job) {
        ScratchDir scratch;
        const Layout layout{scratch / "in/", scratch / "app/"};
        MakeFolder(layout.in);
        MakeFolder(layout.app);
        WriteFiles(layout.in, Inputs());
        WriteFiles(layout.app, EarlierRun());
        Files outputs;
        // The survey deletes its check list at the end; keep it on the way.
        if (job.writes.front() == "mob_jp_chk.txt") {
            MakeCheckList(layout.in + "stat.txt", layout.app);
            outputs["mob_jp_chk.txt"] = *ReadFile(layout.app + "mob_jp_chk.txt");
        }
        job.run(layout);
        for (const auto& [name, bytes] : Snapshot(layout.app)) {
            if (!outputs.count(name)) outputs[name] = bytes;
        }
        return outputs;
    }
};

TEST_P(FaultTest, FailsCleanlyAndKeepsEveryEarlierFile) {
    const FaultCase& c = GetParam();
    const Job& job = *c.job;
    const std::string failing(job.writes[c.failing]);
    const Files good = GoodOutputs(job);

    Files earlier = EarlierRun();
    if (c.fault == Fault::FolderInTheWay) earlier[failing] = "<folder>";
    if (c.fault == Fault::FifoInTheWay) earlier[failing] = "<fifo>";
    Files expected = earlier;
    std::size_t priorPages = 0;
    for (std::size_t i = 0; i < c.failing; ++i) {
        const std::string done(job.writes[i]);
        expected[done] = good.at(done);
        priorPages += Pages(good.at(done).size());
    }

    ScratchDir scratch;
    const Layout layout{scratch / "in/", scratch / "app/"};
    MakeFolder(layout.in);
    MakeFolder(layout.app);
    WriteFiles(layout.in, Inputs());
    const auto run = [&] { job.run(layout); };

    Outcome outcome;
    Files after;
    std::string expectedClass = "EWriteError";
    std::string expectedMessage = WriteFailure();
    switch (c.fault) {
        case Fault::Unwritable: {
            // Neither the folder nor its files: a writable file in such a
            // folder is written in place (in_place_test.cpp).
            WriteFiles(layout.app, earlier);
            for (const auto& entry : earlier) {
                ASSERT_EQ(0, ::chmod((layout.app + entry.first).c_str(), 0444));
            }
            ASSERT_EQ(0, ::chmod(layout.app.c_str(), 0555));
            const ChildRun child = RunInChild(BecomeUnprivileged, run);
            if (child.skipped) GTEST_SKIP() << child.skipReason;
            outcome = child.outcome;
            after = Snapshot(layout.app);
            expectedClass = "EFCreateError";
            expectedMessage = CreateFailure(layout.app + failing, SystemText(EACCES));
            break;
        }
        case Fault::FolderInTheWay:
        case Fault::FifoInTheWay:
            WriteFiles(layout.app, earlier);
            outcome = RunJob(run);
            after = Snapshot(layout.app);
            expectedClass = "EFCreateError";
            expectedMessage =
                CreateFailure(layout.app + failing, c.fault == Fault::FolderInTheWay
                                                        ? SystemText(EISDIR)
                                                        : std::string(kNotRegularFile));
            break;
        case Fault::ShortWrite: {
            // The limit lets every earlier output through whole, not this one.
            const std::size_t before =
                c.failing == 0 ? 0 : good.at(std::string(job.writes[0])).size();
            const std::size_t size = good.at(failing).size();
            ASSERT_LT(before + 2, size) << "each output must be larger than the one before";
            const std::size_t limit = before + (size - before) / 2;
            WriteFiles(layout.app, earlier);
            const ChildRun child = RunInChild([limit] { LimitFileSize(limit); }, run);
            if (child.skipped) GTEST_SKIP() << child.skipReason;
            outcome = child.outcome;
            after = Snapshot(layout.app);
            break;
        }
        case Fault::FullDisk: {
            // Room for the earlier files, the outputs before this one and a
            // little more, but not for this output.
            const std::size_t room = 4 * kPage;
            ASSERT_GT(good.at(failing).size(), 2 * room);
            const std::size_t size = PagesOf(earlier) + priorPages + room;
            const ChildRun child = RunInChild(
                [&] {
                    MountTinyFileSystem(layout.app, size);
                    WriteFiles(layout.app, earlier);
                },
                run, layout.app);
            if (child.skipped) GTEST_SKIP() << child.skipReason;
            outcome = child.outcome;
            after = child.snapshot;
            break;
        }
    }
    EXPECT_EQ(expectedClass, outcome.failure) << Hex(outcome.message);
    EXPECT_BYTES(expectedMessage, outcome.message);
    EXPECT_FILES(expected, after);
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, FaultTest, ::testing::ValuesIn(AllCases()), RowName());

}  // namespace
}  // namespace mobconv::reliability
