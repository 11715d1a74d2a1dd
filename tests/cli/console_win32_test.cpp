// What mobconv-cli.exe writes to a pipe on Windows: the console's code page
// (932 here) with CR LF, and arguments that begin with "/" taken as paths.
#include <gtest/gtest.h>

#include <string>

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
    EXPECT_BYTES(run.rawErr, "");
}

TEST(ConsoleTest, FailureGoesToStderrWithCrLf) {
    ScratchDir scratch;
    scratch.Write("src.txt", "1,ALPHA\r\n");
    const RunResult run = RunCli({"names", "src.txt"}, scratch.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_BYTES(run.rawOut, "");
    EXPECT_BYTES(run.rawErr, std::string(kIndexTwo) + "\r\n");
}

// Windows-style options are off: "/nowhere/x.txt" is a file that is missing
// (status 1), not an unknown option (status 2).
TEST(ConsoleTest, SlashArgumentIsAPath) {
    ScratchDir scratch;
    const RunResult run =
        RunCli({"names", "/nowhere/x.txt", "--dir", scratch.Path()}, scratch.Path());
    EXPECT_EQ(run.status, 1) << run.err;
}

}  // namespace
}  // namespace mobconv::test
