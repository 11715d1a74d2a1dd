/*
 * Builds the folders, input files and table of jobs that the reliability tests share, and works
 * out what a job leaves behind when nothing disturbs it. The inputs are generated from a variant
 * number, so the same variant gives the same input bytes. A reference run gets a scratch folder of
 * its own, filled with the inputs and an earlier run's outputs before the job starts. Tests
 * compare disturbed runs against its message, outputs and folder.
 */
#include "job_table.h"

#include <stdexcept>

#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"

namespace mobconv::reliability {
namespace {

// 名前
constexpr std::string_view kNamae = "\x96\xBC\x91\x4F";

// The variant changes only the third field, so ids and names match between variants: variant 1 and
// i = 2 give "1002,NAME2,Value_1_2,5".
std::string StatDb(int variant) {
    std::string text;
    for (int i = 0; i < 6; ++i) {
        text += std::to_string(1000 + i) + ",NAME" + std::to_string(i) + ",Value_" +
                std::to_string(variant) + "_" + std::to_string(i) + ",5\r\n";
    }
    return text;
}

std::string DropDb(int variant) {
    std::string text = "header\r\nNAME1,1\r\n";
    for (int i = 0; i < 3; ++i) {
        text += "UNKNOWN_" + std::to_string(variant) + "_" + std::to_string(i) + ",1,2\r\n";
    }
    return text;
}

}  // namespace

Layout MakeLayout(const ScratchDir& scratch) {
    Layout layout{scratch / "in/", scratch / "app/"};
    MakeFolder(layout.in);
    MakeFolder(layout.app);
    return layout;
}

// Both layouts share one app folder, so two jobs can meet over the same outputs while their inputs
// differ.
Folders MakeFolders(const ScratchDir& scratch) {
    Folders folders{{scratch / "in0/", scratch / "app/"}, {scratch / "in1/", scratch / "app/"}};
    for (const std::string& folder : {folders.first.in, folders.second.in, folders.first.app})
        MakeFolder(folder);
    WriteInputs(folders.first, 0);
    WriteInputs(folders.second, 1);
    WriteFiles(folders.first.app, EarlierRun());
    return folders;
}

// The order of each job's outputs matters: the interrupt test takes entry i as the i-th save, and
// the in-place test takes the last entry as the last one written. The table is static, so pointers
// to its entries stay valid.
const std::vector<JobKind>& JobKinds() {
    static const std::vector<JobKind> jobs{
        {"Names", {"mob_jp.txt"}, {}, {[](const Layout& l, const JobContext& c) {
             return MakeNameList(l.in + "stat.txt", l.app, c);
         }}},
        {"Convert",
         {"mob_jp_stat_db.txt", "Error.txt"},
         {"mob_jp.txt"},
         {[](const Layout& l, const JobContext& c) {
             return ConvertStatDb(l.in + "stat.txt", l.app, c);
         }}},
        {"Survey",
         {"mob_jp_chk.txt", "mobReport.txt"},
         {},
         {[](const Layout& l, const JobContext& c) {
             return RunSurvey(l.in + "stat.txt", l.in + "db/", l.app, ReportMode::Short, c);
         }}},
        {"SurveyStep",
         {"mobReport.txt"},
         {"mob_jp_chk.txt"},
         {[](const Layout& l, const JobContext& c) {
             return SurveyDatabase(l.in + "db/", l.app, ReportMode::Full, c);
         }}},
    };
    return jobs;
}

void WriteInputs(const Layout& layout, int variant) {
    Files files{{"stat.txt", StatDb(variant)}, {"db", "<folder>"}};
    for (const SurveyedFile& file : kSurveyedFiles)
        files["db/" + std::string(file.name)] = "header\r\n";
    // Set after the loop, so that these rows replace a header-only text given to the same name.
    files["db/mob_drop_db.txt"] = DropDb(variant);
    WriteFiles(layout.in, files);
}

Files EarlierRun() {
    return {
        {"mob_jp.txt", "NAME0=" + std::string(kNamae) + "\r\nNAME2=x\r\nUNUSED=y\r\n"},
        {"mob_jp_stat_db.txt", "earlier converted\r\n"},
        {"Error.txt", "earlier errors\r\n"},
        {"mobReport.txt", "earlier report\r\n"},
        {"mob_jp_chk.txt", "NAME1=left by an earlier failed run\r\n"},
    };
}

GoodRun RunGood(const JobKind& job, int variant) {
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, variant);
    WriteFiles(layout.app, EarlierRun());
    GoodRun good;
    // The survey deletes its check list when it succeeds, so the expected bytes are taken from a
    // separate call before the run.
    if (job.writes.front() == "mob_jp_chk.txt") {
        MakeCheckList(layout.in + "stat.txt", layout.app);
        good.outputs["mob_jp_chk.txt"] = *ReadFile(layout.app + "mob_jp_chk.txt");
    }
    good.message = job.run(layout);
    good.folder = Snapshot(layout.app);
    for (const std::string_view name : job.writes) {
        const auto bytes = ReadFile(layout.app + std::string(name));
        // Keeps a check list captured above; an output that is absent after the run gets no entry.
        if (bytes && !good.outputs.count(std::string(name)))
            good.outputs[std::string(name)] = *bytes;
    }
    return good;
}

std::vector<std::string> HiddenNames(const Files& files) {
    std::vector<std::string> names;
    for (const auto& entry : files) {
        if (!entry.first.empty() && entry.first[0] == '.') names.push_back(entry.first);
    }
    return names;
}

Files GoodOutputs() {
    Files outputs;
    for (const JobKind& job : JobKinds()) {
        // The first entry for a name stays, so mobReport.txt is the short report of Survey, not
        // the full one of SurveyStep.
        for (const auto& entry : RunGood(job, 0).outputs) outputs.insert(entry);
    }
    return outputs;
}

// Puts the scratch path in place of each '@'. The search resumes after the inserted text, so an
// '@' inside the path is not expanded again: "@in/@" with "/t/" becomes "/t/in//t/".
std::string InPlace(std::string text, const std::string& scratch) {
    for (std::size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + scratch.size())) {
        text.replace(at, 1, scratch);
    }
    return text;
}

const JobKind& Job(std::string_view name) {
    for (const JobKind& job : JobKinds()) {
        if (job.name == name) return job;
    }
    // A misspelt name throws here instead of yielding some other job.
    throw std::logic_error("no such job");
}

}  // namespace mobconv::reliability
