// What mobconv-cli.exe writes to a pipe on Windows: the console's code page
// (932 here) with CR LF, the summary and failures on stderr after the
// program's name, and arguments that begin with "/" taken as paths.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "records/platform/folder_lock.h"
#include "records/text/path_text.h"
#include "tests/cli/program.h"

namespace mobconv::test {
namespace {

// mob_jp.txtが作成されました
constexpr std::string_view kNamesDone =
    "mob_jp.txt\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";
// リストのインデックスが範囲を超えています (2)
constexpr std::string_view kIndexTwo =
    "\x83\x8A\x83\x58\x83\x67\x82\xCC\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4E\x83\x58"
    "\x82\xAA\x94\xCD\x88\xCD\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (2)";

TEST(ConsoleTest, PipeGetsCodePage932WithCrLf) {
    ScratchDir scratch;
    scratch.Write("src.txt", "1,ALPHA,\x96\xBC\x91\x4F\r\n");
    const RunResult run = RunCli({"names", "src.txt"}, scratch.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_BYTES(run.rawOut, std::string(kNamesDone) + "\r\n");
    EXPECT_BYTES(run.rawErr, "mobconv-cli: records read: 1, names written: 1\r\n");
}

TEST(ConsoleTest, FailureGoesToStderrWithCrLf) {
    ScratchDir scratch;
    scratch.Write("src.txt", "1,ALPHA\r\n");
    // In Japanese, so that the line is code page 932 bytes.
    RunOptions japanese;
    japanese.locale = "ja_JP.UTF-8";
    const RunResult run = RunCli({"names", "src.txt"}, scratch.Path(), japanese);
    EXPECT_EQ(run.status, 1);
    EXPECT_BYTES(run.rawOut, "");
    EXPECT_BYTES(run.rawErr, "mobconv-cli: " + std::string(kIndexTwo) + "\r\n");
}

// Windows-style options are off: "/nowhere/x.txt" is a file that is missing
// (status 1), not an unknown option (status 2).
TEST(ConsoleTest, SlashArgumentIsAPath) {
    ScratchDir scratch;
    const RunResult run =
        RunCli({"names", "/nowhere/x.txt", "--dir", scratch.Path()}, scratch.Path());
    EXPECT_EQ(run.status, 1) << run.err;
}

// Two processes, one folder: while this test holds the folder's lock, the
// job in mobconv-cli.exe waits, says so once, writes nothing, and does its
// job when the lock is let go.
TEST(ConsoleTest, SecondJobWaitsForTheFolderLock) {
    ScratchDir scratch;
    scratch.Write("src.txt", "1,ALPHA,\x96\xBC\x91\x4F\r\n");
    scratch.MakeFolder("out");
    const std::string out = scratch / "out\\";
    // Held on a thread of its own while the job runs beside it.
    std::promise<bool> taken;
    bool writtenWhileHeld = true;
    std::thread holder([&] {
        const platform::FolderLock held(out, platform::NoWaitEvents());
        taken.set_value(held.Held());
        // Past the second after which the job says that it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        writtenWhileHeld = std::filesystem::exists(text::PathOf(out + "mob_jp.txt"));
    });
    if (!taken.get_future().get()) {
        holder.join();
        FAIL() << "the lock was not taken";
    }
    const RunResult run = RunCli({"names", "src.txt", "--dir", out}, scratch.Path());
    holder.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(writtenWhileHeld);
    EXPECT_EQ(run.err, "mobconv-cli: waiting for another job in " + out +
                           " to finish\nmobconv-cli: records read: 1, names written: 1\n");
    EXPECT_BYTES(run.rawOut, std::string(kNamesDone) + "\r\n");
}

}  // namespace
}  // namespace mobconv::test
