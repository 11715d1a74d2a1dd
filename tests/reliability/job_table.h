// The four jobs as the reliability tests run them, on small inputs in two
// variants that give different outputs, so that a test can tell two runs'
// files apart.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/job_context.h"
#include "reliability_support.h"

namespace mobconv::reliability {

struct Layout {
    std::string in;   // the inputs, with their trailing "/"
    std::string app;  // the program folder, with its trailing "/"
};

// Makes in/ and app/ in `scratch`.
Layout MakeLayout(const ScratchDir& scratch);

// A job run on a layout, with the context that a front end passes (by
// default the job's own threads and no events told): gives the closing
// message.
struct JobRun {
    std::string (*job)(const Layout&, const JobContext&);
    std::string operator()(const Layout& layout, const JobContext& context = {}) const {
        return job(layout, context);
    }
};

struct JobKind {
    std::string_view name;
    std::vector<std::string_view> writes;  // in the order the job replaces them
    std::vector<std::string_view> reads;   // the files it reads in the program folder
    JobRun run;
};
const std::vector<JobKind>& JobKinds();
// A job by its name, in the test names and the parameters that ctest lists,
// which the function pointer would change from build to build.
inline void PrintTo(const JobKind& job, std::ostream* os) { *os << job.name; }
// The job of that name.
const JobKind& Job(std::string_view name);

// The inputs of `variant` (0 or 1) in layout.in.
void WriteInputs(const Layout& layout, int variant);
// What an earlier run left in the program folder.
Files EarlierRun();

// Two jobs in one program folder, each reading its own inputs: the first
// variant 0, the second variant 1.
struct Folders {
    Layout first;
    Layout second;
};
// Makes in0/, in1/ and app/ in `scratch`, with each job's inputs and what an
// earlier run left in app/.
Folders MakeFolders(const ScratchDir& scratch);

// A successful run from EarlierRun() with the inputs of `variant`: the
// program folder afterwards, and every output as the job wrote it (the check
// list too, which the survey deletes again).
struct GoodRun {
    Files folder;
    Files outputs;
    std::string message;
};
GoodRun RunGood(const JobKind& job, int variant);
// Every output of every job after a good run of variant 0.
Files GoodOutputs();

// `text` with each "@" replaced by the scratch folder's path.
std::string InPlace(std::string text, const std::string& scratch);

// The entries of `files` whose names start with "." (temporary files).
std::vector<std::string> HiddenNames(const Files& files);

}  // namespace mobconv::reliability
