// Every save of every job with one of its system calls failing, through the
// file seam's call table: on Linux the rename, the flush and the writes; on
// Windows each state that ReplaceFileW documents for its failures (made here
// by a replace that fails halfway), the move after it, and a file held by
// another program for a moment or for good. Whatever fails, the output's name
// holds the old file whole or the new one, the new text is never lost, and
// nothing else is left in the folder.
#include <filesystem>
#include <string>
#include <vector>

#include "job_table.h"
#include "records/file_system.h"
#include "records/text/path_text.h"
#include "records/text/temporary_names.h"
#include "tests/support/file_call_faults.h"
#include "tests/support/platform.h"

namespace mobconv::reliability {
namespace {

using test::CallFault;
using test::kEveryTime;

// What the output's name holds after the job.
enum class Ends {
    kOld,       // the job failed; the old output whole, nothing left behind
    kNew,       // the job succeeded; the new output whole, nothing left behind
    kNewAside,  // the system lost the old file; the new one kept beside its name
};

struct FailureRow {
    std::string_view name;
    std::vector<CallFault> faults;  // `file` is filled in with the output's name
    Ends ends;
    std::string_view failure = {};  // the failure's class when the job fails
    bool waits = false;             // whether the save waits for a hold
};

// The documented states of a replace that failed halfway, without a backup
// name or with one.
void OldFileGone(const std::vector<std::string>& paths) {
    std::filesystem::remove(text::PathOf(paths.at(0)));
}
void OldFileToBackup(const std::vector<std::string>& paths) {
    std::filesystem::rename(text::PathOf(paths.at(0)), text::PathOf(paths.at(2)));
}

// Windows' codes, as winerror.h numbers them.
constexpr long kAccessDenied = 5;
constexpr long kSharingViolation = 32;
constexpr long kLockViolation = 33;
constexpr long kDiskFull = 112;
constexpr long kUnableToRemoveReplaced = 1175;
constexpr long kUnableToMoveReplacement = 1176;
constexpr long kUnableToMoveReplacement2 = 1177;
// Linux's.
constexpr long kEacces = 13;
constexpr long kEbusy = 16;
constexpr long kEio = 5;
constexpr long kEnospc = 28;
constexpr long kExdev = 18;

std::vector<FailureRow> WindowsRows() {
    return {
        {"RemoveReplacedRefused",
         {{"replaceFile", kUnableToRemoveReplaced, 0, kEveryTime}},
         Ends::kOld,
         "EFCreateError"},
        {"MoveReplacementRefusedNothingMoved",
         {{"replaceFile", kUnableToMoveReplacement, 0, kEveryTime}},
         Ends::kOld,
         "EFCreateError"},
        {"MoveReplacementRefusedOldGone",
         {{"replaceFile", kUnableToMoveReplacement, 0, 1, {}, OldFileGone}},
         Ends::kNew},
        {"MoveReplacementRefusedOldGoneMoveRefused",
         {{"replaceFile", kUnableToMoveReplacement, 0, 1, {}, OldFileGone},
          {"moveFileEx", kAccessDenied, 0, kEveryTime}},
         Ends::kNewAside,
         "EFCreateError"},
        {"MoveReplacement2OldUnderBackup",
         {{"replaceFile", kUnableToMoveReplacement2, 0, 1, {}, OldFileToBackup}},
         Ends::kNew},
        {"MoveReplacement2NewMoveRefusedOldRestored",
         {{"replaceFile", kUnableToMoveReplacement2, 0, 1, {}, OldFileToBackup},
          {"moveFileEx", kAccessDenied, 0, 1}},
         Ends::kOld,
         "EFCreateError"},
        {"ReplaceSharingViolationEnds",
         {{"replaceFile", kSharingViolation, 0, 3}},
         Ends::kNew,
         {},
         true},
        {"ReplaceSharingViolationForGood",
         {{"replaceFile", kSharingViolation, 0, kEveryTime}},
         Ends::kOld,
         "EFCreateError",
         true},
        {"ReplaceAccessDeniedForGood",
         {{"replaceFile", kAccessDenied, 0, kEveryTime}},
         Ends::kOld,
         "EFCreateError",
         true},
        {"ReplaceLockViolationEnds", {{"replaceFile", kLockViolation, 0, 2}}, Ends::kNew, {}, true},
        {"OutputProbeHeldAMoment", {{"createFile", kSharingViolation, 0, 4}}, Ends::kNew, {}, true},
        // The first open of the output's is the check that it may be
        // replaced, the second the temporary file's: refused, the output is
        // written in place.
        {"TemporaryRefusedWrittenInPlace", {{"createFile", kAccessDenied, 1, 1}}, Ends::kNew},
        {"FlushFails", {{"flushFileBuffers", kDiskFull, 0, kEveryTime}}, Ends::kOld, "EWriteError"},
        {"WriteWritesNothing",
         {{"writeFile", test::kWriteNothing, 0, kEveryTime}},
         Ends::kOld,
         "EWriteError"},
        {"WriteFails", {{"writeFile", kDiskFull, 0, kEveryTime}}, Ends::kOld, "EWriteError"},
    };
}

std::vector<FailureRow> LinuxRows() {
    return {
        {"RenameRefused", {{"renameat", kEacces, 0, kEveryTime}}, Ends::kOld, "EFCreateError"},
        {"RenameBusyOnce", {{"renameat", kEbusy, 0, 1}}, Ends::kOld, "EFCreateError"},
        {"RenameIoError", {{"renameat", kEio, 0, 1}}, Ends::kOld, "EFCreateError"},
        {"RenameCrossDevice", {{"renameat", kExdev, 0, 1}}, Ends::kOld, "EFCreateError"},
        // The temporary file is made in the folder opened for the save.
        {"TemporaryRefusedWrittenInPlace", {{"openat", kEacces, 0, 1}}, Ends::kNew},
        {"TemporaryRefusedOtherwise", {{"openat", kEio, 0, 1}}, Ends::kOld, "EFCreateError"},
        {"FlushFails", {{"fsync", kEio, 0, kEveryTime}}, Ends::kOld, "EWriteError"},
        // The first close of the output's is that of the check that it may be written.
        {"CloseFails", {{"close", kEio, 1, 1}}, Ends::kOld, "EWriteError"},
        {"WriteWritesNothing",
         {{"write", test::kWriteNothing, 0, kEveryTime}},
         Ends::kOld,
         "EWriteError"},
        {"WriteFails", {{"write", kEnospc, 0, kEveryTime}}, Ends::kOld, "EWriteError"},
    };
}

const std::vector<FailureRow>& Rows() {
    static const std::vector<FailureRow> rows = test::kOnWindows ? WindowsRows() : LinuxRows();
    return rows;
}

struct Case {
    std::string name;
    const JobKind* job;
    std::size_t output;
    const FailureRow* row;
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const JobKind& job : JobKinds()) {
        for (std::size_t i = 0; i < job.writes.size(); ++i) {
            for (const FailureRow& row : Rows()) {
                cases.push_back({std::string(job.name) + "_" + std::string(job.writes[i]) + "_" +
                                     std::string(row.name),
                                 &job, i, &row});
            }
        }
    }
    return cases;
}

class SaveFailureTest : public ::testing::TestWithParam<Case> {};

TEST_P(SaveFailureTest, TheOutputIsOldOrNewAndNothingIsLost) {
    const Case& c = GetParam();
    const JobKind& job = *c.job;
    const std::string output(job.writes[c.output]);
    const GoodRun good = RunGood(job, 0);

    ScratchDir scratch;
    const Layout layout = MakeLayout(scratch);
    WriteInputs(layout, 0);
    WriteFiles(layout.app, EarlierRun());

    std::vector<CallFault> faults = c.row->faults;
    for (CallFault& fault : faults) fault.file = output;
    Outcome outcome;
    unsigned long waited = 0;
    {
        const test::FaultyFileCalls calls(faults);
        outcome = RunJob([&] { job.run(layout); });
        waited = calls.WaitedMs();
    }
    Files after = Snapshot(layout.app);

    if (c.row->ends == Ends::kNew) {
        EXPECT_EQ("success", outcome.failure) << Hex(outcome.message);
        EXPECT_FILES(good.folder, after);
    } else {
        EXPECT_EQ(c.row->failure, outcome.failure) << Hex(outcome.message);
        Files expected = EarlierRun();
        for (std::size_t i = 0; i < c.output; ++i) {
            const std::string done(job.writes[i]);
            expected[done] = good.outputs.at(done);
        }
        if (c.row->ends == Ends::kNewAside) {
            // The old file went with the system's failure; the new text stays
            // whole under its temporary name, and nothing else is there.
            expected.erase(output);
            const std::vector<std::string> hidden = HiddenNames(after);
            ASSERT_EQ(1U, hidden.size());
            EXPECT_TRUE(text::IsTemporaryNameOf(hidden[0], output)) << hidden[0];
            EXPECT_BYTES(good.outputs.at(output), after.at(hidden[0]));
            after.erase(hidden[0]);
        }
        EXPECT_FILES(expected, after);
    }
    // A hold is waited for a while, and for no longer than about two seconds.
    if (c.row->waits) {
        EXPECT_GT(waited, 0U);
        EXPECT_LE(waited, 2500U);
        if (c.row->ends == Ends::kOld) {
            EXPECT_GE(waited, 1500U);
        }
    } else {
        EXPECT_EQ(0U, waited);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveFailureTest, ::testing::ValuesIn(AllCases()), RowName());

}  // namespace
}  // namespace mobconv::reliability
