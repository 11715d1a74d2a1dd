// The save of an output whose folder lets no file be made beside it (the
// temporary file refused through the file seam's call table), on both
// systems: the same bytes as a replace; a failure at every write, at the cut
// and at the flush writes the old bytes back and says so; where even that
// fails the old bytes stay in the temporary folder and the message says
// where; and a second save of the same output waits for the first one's lock,
// for a bounded time.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"
#include "tests/support/expected_texts.h"
#include "tests/support/failures.h"
#include "tests/support/file_call_faults.h"
#include "tests/support/files.h"
#include "tests/support/platform.h"
#include "tests/support/rows.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/told_events.h"

namespace mobconv {
namespace {

using test::CallFault;
using test::kEveryTime;
using test::Outcome;

constexpr std::string_view kName = "mob_jp_stat_db.txt";

// The system's calls and codes, as each system names them.
struct SystemCalls {
    std::string_view write;
    std::string_view cut;
    std::string_view flush;
    std::string_view sleep;
    long diskFull;
    long lockHeld;  // what the save gives up with when another job holds on
};
const SystemCalls& Sys() {
    static const SystemCalls calls =
        test::kOnWindows
            ? SystemCalls{"writeFile", "setEndOfFile", "flushFileBuffers", "sleep", 112, 33}
            : SystemCalls{"write", "ftruncate", "fsync", "nanosleep", 28, 11};
    return calls;
}

// The temporary file beside the output refused as a folder without new files
// refuses it, for `saves` saves in turn.
std::vector<CallFault> NoFileBeside(unsigned saves = 1) {
    std::vector<CallFault> faults;
    if (!test::kOnWindows) {
        faults.push_back({"openat", 13, 0, kEveryTime, kName});
        return faults;
    }
    // Each save opens the output once to check it, then makes its temporary
    // file, then opens the output to overwrite it. A later fault does not
    // see the calls that an earlier one failed.
    for (unsigned save = 0; save < saves; ++save) {
        faults.push_back({"createFile", 5, 1 + 2 * save, 1, kName});
    }
    return faults;
}

std::string SystemText(long code) { return TrimSystemText(fs::SystemErrorText(code)); }

// Bytes of a fixed seed; every byte value, and CR LF now and then.
std::string Bytes(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525U + 1013904223U;
        c = static_cast<char>(seed >> 24);
    }
    for (std::size_t at = 77; at + 1 < size; at += 501) {
        bytes[at] = '\r';
        bytes[at + 1] = '\n';
    }
    return bytes;
}

// The new bytes written in pieces of changing sizes, as a job writes them.
void WritePieces(fs::FileReplacer& file, std::string_view bytes) {
    std::size_t piece = 1;
    for (std::size_t at = 0; at < bytes.size(); at += piece, piece = piece * 7 % 300007 + 1) {
        file.Write(bytes.substr(at, piece));
    }
}

class InPlace : public ::testing::Test {
  protected:
    InPlace() : output_(scratch_ / "app/" + std::string(kName)), temp_(scratch_ / "tmp") {
        scratch_.MakeFolder("app");
        scratch_.MakeFolder("tmp");
        before_ = test::SetTemporaryFolder(temp_);
    }
    ~InPlace() override { test::SetTemporaryFolder(before_); }

    // Saves `bytes` over the output with the faults, in place.
    Outcome Save(std::string_view bytes, std::vector<CallFault> faults = {},
                 test::CallObserver observer = {}) {
        for (const CallFault& fault : NoFileBeside()) faults.insert(faults.begin(), fault);
        const test::FaultyFileCalls calls(faults, std::move(observer));
        return test::RunJob([&] {
            fs::FileReplacer file(output_);
            WritePieces(file, bytes);
            file.Commit();
        });
    }
    std::string Shown() const { return platform::Utf8ToCp932(test::ShownPath(output_)); }
    std::string Output() const { return test::ReadBytes(output_); }
    test::Files Temporary() const { return test::Snapshot(temp_ + "/"); }

    test::ScratchDir scratch_;
    std::string output_;
    std::string temp_;
    std::string before_;
};

// The same bytes as a replace through a temporary file, whether the new text
// is shorter or longer than the old, empty, or too long for memory.
TEST_F(InPlace, WritesWhatTheReplaceWrites) {
    const std::size_t sizes[] = {0, 1, 4099, (std::size_t{1} << 20) + 3,
                                 (std::size_t{9} << 20) + 5};
    for (const std::size_t oldSize : {std::size_t{0}, std::size_t{70000}}) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(std::to_string(oldSize) + " -> " + std::to_string(size));
            const std::string bytes = Bytes(size, static_cast<std::uint32_t>(size));
            test::WriteFile(output_, Bytes(oldSize, 3));
            const Outcome inPlace = Save(bytes);
            const std::string written = Output();
            test::WriteFile(output_, Bytes(oldSize, 3));
            const Outcome replaced = test::RunJob([&] {
                fs::FileReplacer file(output_);
                WritePieces(file, bytes);
                file.Commit();
            });
            EXPECT_EQ("success", inPlace.failure) << test::Hex(inPlace.message);
            EXPECT_EQ("success", replaced.failure) << test::Hex(replaced.message);
            EXPECT_BYTES(Output(), written);
            EXPECT_EQ(bytes.size(), written.size());
            EXPECT_TRUE(Output() == bytes);
            EXPECT_FILES(test::Files{}, Temporary());
            EXPECT_EQ(std::vector<std::string>{std::string(kName)},
                      test::NamesIn(scratch_ / "app"));
        }
    }
}

// Each write of the save failing in turn: those of the copy of the old bytes
// fail before the output is touched, those of the overwrite are undone; the
// output holds its old bytes and nothing is left in the temporary folder.
// Held in memory, and in a file of the temporary folder.
class InPlaceEveryWrite : public InPlace, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(InPlaceEveryWrite, AFailureAtEveryWriteLeavesTheOldBytes) {
    const std::string old = Bytes((std::size_t{5} << 20) / 2, 1);
    const std::string bytes = Bytes(GetParam(), 2);
    test::WriteFile(output_, old);
    std::vector<bool> ofOutput;  // each write, whether it wrote to the output
    const Outcome good = Save(bytes, {}, [&](std::string_view call, const std::string& path) {
        if (call != Sys().write) return;
        ofOutput.push_back(path.ends_with(kName) && !path.ends_with("-" + std::string(kName)));
    });
    ASSERT_EQ("success", good.failure) << test::Hex(good.message);
    ASSERT_GE(std::count(ofOutput.begin(), ofOutput.end(), false), 2);
    ASSERT_GE(std::count(ofOutput.begin(), ofOutput.end(), true), 1);

    for (unsigned failing = 0; failing < ofOutput.size(); ++failing) {
        SCOPED_TRACE(failing);
        test::WriteFile(output_, old);
        const Outcome outcome = Save(bytes, {{Sys().write, Sys().diskFull, failing, 1}});
        EXPECT_EQ("EWriteError", outcome.failure);
        if (ofOutput[failing]) {
            EXPECT_BYTES(test::OverwriteUndoneText(Shown(), SystemText(Sys().diskFull)),
                         outcome.message);
        } else {
            EXPECT_BYTES(test::kStreamWriteText, outcome.message);
        }
        EXPECT_TRUE(Output() == old);
        EXPECT_FILES(test::Files{}, Temporary());
    }
}

INSTANTIATE_TEST_SUITE_P(NewBytes, InPlaceEveryWrite,
                         ::testing::Values((std::size_t{13} << 20) / 4,
                                           (std::size_t{19} << 20) / 2));

struct EndRow {
    std::string name;
    CallFault fault;
};
void PrintTo(const EndRow& row, std::ostream* os) { *os << row.name; }

class InPlaceEnd : public InPlace, public ::testing::WithParamInterface<EndRow> {};

// The cut to the new length, or the flush after it, failing: undone.
TEST_P(InPlaceEnd, AFailureAtTheEndIsUndone) {
    const std::string old = Bytes(70000, 1);
    test::WriteFile(output_, old);
    const Outcome outcome = Save(Bytes(50000, 2), {GetParam().fault});
    EXPECT_EQ("EWriteError", outcome.failure);
    EXPECT_BYTES(test::OverwriteUndoneText(Shown(), SystemText(GetParam().fault.code)),
                 outcome.message);
    EXPECT_TRUE(Output() == old);
    EXPECT_FILES(test::Files{}, Temporary());
}

INSTANTIATE_TEST_SUITE_P(CutOrFlush, InPlaceEnd,
                         ::testing::Values(EndRow{"Cut", {Sys().cut, Sys().diskFull, 0, 1}},
                                           // The first flush is that of the copy of the old bytes.
                                           EndRow{"Flush", {Sys().flush, Sys().diskFull, 1, 1}}),
                         test::RowName());

// The cut failing for good: the old bytes cannot be put back either. They
// stay whole in the temporary folder, and the message names that file.
TEST_F(InPlace, OldBytesThatCannotBePutBackStayInTheTemporaryFolder) {
    const std::string old = Bytes(70000, 1);
    test::WriteFile(output_, old);
    const Outcome outcome = Save(Bytes(50000, 2), {{Sys().cut, Sys().diskFull, 0, kEveryTime}});
    const test::Files left = Temporary();
    ASSERT_EQ(1U, left.size());
    const std::string kept = left.begin()->first;
    EXPECT_TRUE(kept.starts_with("mobconv-kept-") && kept.ends_with("-" + std::string(kName)))
        << kept;
    EXPECT_TRUE(left.begin()->second == old);
    EXPECT_EQ("EWriteError", outcome.failure);
    EXPECT_BYTES(
        test::OverwriteLeftText(Shown(), SystemText(Sys().diskFull),
                                platform::Utf8ToCp932(test::ShownPath(temp_ + "/" + kept))),
        outcome.message);
}

// No copy of the old bytes can be made (no temporary folder): the output is
// not touched.
TEST_F(InPlace, NoRoomForTheOldBytesTouchesNothing) {
    const std::string old = Bytes(70000, 1);
    test::WriteFile(output_, old);
    scratch_.Remove("tmp");
    const Outcome outcome = Save(Bytes(50000, 2));
    EXPECT_EQ("EWriteError", outcome.failure);
    EXPECT_BYTES(test::kStreamWriteText, outcome.message);
    EXPECT_TRUE(Output() == old);
}

// Two saves of one output at once, as two jobs in such a folder make them:
// the first holds its lock from its start and is stopped at its first write;
// the second waits (and says so) until the first is done, or
// gives up after about ten minutes without touching the output.
class Holder {
  public:
    explicit Holder(std::function<void()> save) : thread_([this, save] { save(); }) {}
    ~Holder() {
        Release();
        thread_.join();
    }
    // For the observer: in the holder's thread, at its first write (that of
    // the copy of the old bytes, with the output locked), stops until released.
    void AtWrite(std::string_view call) {
        if (std::this_thread::get_id() != thread_.get_id() || call != Sys().write) return;
        std::unique_lock held(mutex_);
        stopped_ = true;
        changed_.notify_all();
        changed_.wait(held, [this] { return released_; });
    }
    void WaitStopped() {
        std::unique_lock held(mutex_);
        changed_.wait(held, [this] { return stopped_; });
    }
    void Release() {
        const std::lock_guard held(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
    bool released_ = false;
    std::thread thread_;
};

struct TwoSavesRow {
    std::string name;
    bool firstLetsGo;  // after the second's notice; else never
};
void PrintTo(const TwoSavesRow& row, std::ostream* os) { *os << row.name; }

class TwoSaves : public InPlace, public ::testing::WithParamInterface<TwoSavesRow> {};

TEST_P(TwoSaves, TheSecondWaitsForTheFirst) {
    const std::string old = Bytes(70000, 1);
    const std::string first = Bytes(3 << 20, 2);
    const std::string second = Bytes(60000, 3);
    test::WriteFile(output_, old);
    std::vector<CallFault> faults = NoFileBeside(2);
    Holder* holder = nullptr;
    std::thread::id secondThread = std::this_thread::get_id();
    bool told = false;
    const test::FaultyFileCalls calls(faults, [&](std::string_view call, const std::string&) {
        if (holder != nullptr) holder->AtWrite(call);
        // The second save's polls take a millisecond each once the first
        // was let go, so that it does not give up while the first ends.
        if (call == Sys().sleep && std::this_thread::get_id() == secondThread && told &&
            GetParam().firstLetsGo) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Outcome firstOutcome;
    {
        Holder running([&] {
            firstOutcome = test::RunJob([&] {
                fs::FileReplacer file(output_);
                WritePieces(file, first);
                file.Commit();
            });
        });
        holder = &running;
        running.WaitStopped();
        unsigned notices = 0;
        test::ToldEvents events;
        events.onWait = [&](const std::string& path) {
            ++notices;
            EXPECT_EQ(test::kOnWindows ? fs::FullPath(output_) : output_, path);
            told = true;
            if (GetParam().firstLetsGo) running.Release();
        };
        const Outcome secondOutcome = test::RunJob([&] {
            fs::FileReplacer file(output_, events);
            if (!GetParam().firstLetsGo) {
                ADD_FAILURE() << "the second save did not wait";
                return;
            }
            EXPECT_TRUE(Output() == first);
            WritePieces(file, second);
            file.Commit();
        });
        EXPECT_EQ(1U, notices);
        if (GetParam().firstLetsGo) {
            EXPECT_EQ("success", secondOutcome.failure) << test::Hex(secondOutcome.message);
        } else {
            EXPECT_EQ("EFCreateError", secondOutcome.failure);
            EXPECT_BYTES(test::FileCreateText(Shown(), SystemText(Sys().lockHeld)),
                         secondOutcome.message);
            // About ten minutes of polls, counted rather than slept.
            EXPECT_GE(calls.WaitedMs(), 590000U);
            EXPECT_LE(calls.WaitedMs(), 610000U);
            EXPECT_TRUE(Output() == old);
        }
        running.Release();
    }
    EXPECT_EQ("success", firstOutcome.failure) << test::Hex(firstOutcome.message);
    EXPECT_TRUE(Output() == (GetParam().firstLetsGo ? second : first));
    EXPECT_FILES(test::Files{}, Temporary());
}

INSTANTIATE_TEST_SUITE_P(OneOutput, TwoSaves,
                         ::testing::Values(TwoSavesRow{"FirstEnds", true},
                                           TwoSavesRow{"FirstHoldsOn", false}),
                         test::RowName());

}  // namespace
}  // namespace mobconv
