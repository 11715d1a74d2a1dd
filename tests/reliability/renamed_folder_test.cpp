// The program folder renamed while a job saves into it, at each step of the
// save of each output, and the save then failing at its rename: the
// temporary file goes with the folder and is removed there, so that neither
// the renamed folder nor a new one at the old name keeps it.
#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "job_table.h"
#include "jobs/name_list_builder.h"
#include "records/text/temporary_names.h"
#include "reliability_support.h"
#include "tests/support/file_call_faults.h"

namespace mobconv::reliability {
namespace {

struct Output {
    const JobKind* job;
    std::string_view name;
};

std::vector<Output> EveryOutput() {
    std::vector<Output> outputs;
    for (const JobKind& job : JobKinds()) {
        for (const std::string_view name : job.writes) outputs.push_back({&job, name});
    }
    return outputs;
}

// The temporary files of any output among `files`.
std::vector<std::string> TemporaryFiles(const Files& files) {
    std::vector<std::string> found;
    for (const auto& entry : files) {
        for (const JobKind& job : JobKinds()) {
            for (const std::string_view name : job.writes) {
                if (text::IsTemporaryNameOf(entry.first, name)) found.push_back(entry.first);
            }
        }
    }
    return found;
}

enum class Ending { kRenameFails, kRenameWorks };

void PrintTo(Ending ending, std::ostream* os) {
    *os << (ending == Ending::kRenameFails ? "renameFails" : "renameWorks");
}

class RenamedFolderTest
    : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t, Ending>> {};

TEST_P(RenamedFolderTest, LeavesNoTemporaryFileBehind) {
    const auto [outputIndex, stepIndex, ending] = GetParam();
    const Output output = EveryOutput()[outputIndex];
    const test::SaveStep& step = test::SaveSteps()[stepIndex];
    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());
    if (output.job->writes.front() == "mob_jp_chk.txt") {
        MakeCheckList(layout.in + "stat.txt", layout.app);  // as a good run starts
    }
    const Files before = Snapshot(layout.app);
    const std::string app = layout.app.substr(0, layout.app.size() - 1);
    const std::string moved = scratch / "moved";

    bool renamed = false;
    std::vector<test::CallFault> faults;
    if (ending == Ending::kRenameFails) faults.push_back({"renameat", EIO, 0, 1, output.name});
    Outcome outcome;
    {
        const test::FaultyFileCalls calls(
            faults, [&](std::string_view call, const std::string& path) {
                if (renamed || !test::IsStepOf(step, call, path, output.name)) return;
                ASSERT_EQ(0, std::rename(app.c_str(), moved.c_str()));
                renamed = true;
            });
        outcome = RunJob([&] { output.job->run(layout); });
    }

    ASSERT_TRUE(renamed);
    if (ending == Ending::kRenameFails) {
        EXPECT_EQ("EFCreateError", outcome.failure);
    }
    const Files after = Snapshot(moved + "/");
    EXPECT_EQ(std::vector<std::string>{}, TemporaryFiles(after));
    EXPECT_EQ(std::vector<std::string>{}, TemporaryFiles(Snapshot(layout.app)));
    // The output whole: the earlier one where its save failed, else the
    // earlier or the new (a save may fail on the way: the output's old name
    // has gone with the folder).
    const std::string name(output.name);
    if (ending == Ending::kRenameFails) {
        EXPECT_BYTES(before.at(name), after.at(name));
    } else if (after.count(name) && name != "mob_jp_chk.txt") {
        const std::string good = RunGood(*output.job, 0).outputs.at(name);
        EXPECT_TRUE(after.at(name) == before.at(name) || after.at(name) == good)
            << Hex(after.at(name));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachStepOfEachSave, RenamedFolderTest,
    ::testing::Combine(::testing::Range<std::size_t>(0, EveryOutput().size()),
                       ::testing::Range<std::size_t>(0, test::SaveSteps().size()),
                       ::testing::Values(Ending::kRenameFails, Ending::kRenameWorks)),
    [](const auto& row) {
        const Output output = EveryOutput()[std::get<0>(row.param)];
        std::string name =
            std::string(output.job->name) + "_" + std::string(output.name) + "_" +
            std::string(test::SaveSteps()[std::get<1>(row.param)].name) +
            (std::get<2>(row.param) == Ending::kRenameFails ? "_renameFails" : "_renameWorks");
        for (char& c : name) {
            if (c == '.') c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace mobconv::reliability
