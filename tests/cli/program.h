// Running mobconv-cli as a child process, and the scratch folders it runs in.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mobconv::test {

struct RunResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

struct RunOptions {
    // LC_ALL for the child; every other LC_* and LANG is dropped, so that the
    // system's error texts are the English ones.
    std::string locale = "C.UTF-8";
    // RLIMIT_FSIZE for the child, in bytes; 0 leaves the limit alone.
    unsigned long fileSizeLimit = 0;
};

// Runs the built mobconv-cli with `args` in the folder `cwd` and collects
// what it writes to stdout and stderr.
RunResult RunCli(const std::vector<std::string>& args, const std::string& cwd,
                 const RunOptions& options = {});

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The full path, without a trailing "/".
    const std::string& Path() const { return path_; }

    // Writes a file at a relative path, making its folders.
    void Write(const std::string& name, std::string_view bytes) const;
    std::optional<std::string> Read(const std::string& name) const;

    // Every file below the folder by relative path, with its bytes; leftover
    // temporary files show up here too.
    std::map<std::string, std::string> Snapshot() const;

  private:
    std::string path_;
};

// Bytes in hex, for failure output: "61 0D 0A".
std::string Hex(std::string_view bytes);

// Byte equality that shows both sides in hex when they differ.
::testing::AssertionResult SameBytes(const char* actualExpr, const char* expectedExpr,
                                     std::string_view actual, std::string_view expected);

// Equality of two snapshots, naming the files that differ, with their bytes in hex.
::testing::AssertionResult SameFiles(const char* actualExpr, const char* expectedExpr,
                                     const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected);

}  // namespace mobconv::test

#define EXPECT_BYTES(actual, expected) \
    EXPECT_PRED_FORMAT2(::mobconv::test::SameBytes, actual, expected)
#define EXPECT_FILES(actual, expected) \
    EXPECT_PRED_FORMAT2(::mobconv::test::SameFiles, actual, expected)
