// Running mobconv-cli as a child process.
#pragma once

#include <string>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace mobconv::test {

// What the child wrote, as the terminal shows it: UTF-8 with LF after each
// line. On Windows the child writes to a pipe in the code page of the console
// with CR LF; `rawOut` and `rawErr` keep those bytes.
struct RunResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
    std::string rawOut;
    std::string rawErr;
};

struct RunOptions {
    // LC_ALL for the child; every other LC_* and LANG is dropped, so that the
    // system's error texts are the English ones. On Windows, whose wine
    // prefix gives every program the Japanese display language, it only
    // chooses the language of mobconv-cli's own texts: Japanese for "ja...",
    // else English (through MOBCONV_LANG).
    std::string locale = "C.UTF-8";
    // On POSIX, more "NAME=value" entries for the child's environment, such
    // as LC_MESSAGES and LANG after an empty `locale`, which leaves LC_ALL unset.
    std::vector<std::string> environment;
    // RLIMIT_FSIZE for the child, in bytes; 0 leaves the limit alone.
    unsigned long fileSizeLimit = 0;
};

// Runs the built mobconv-cli with `args` in the folder `cwd` and collects
// what it writes to stdout and stderr.
RunResult RunCli(const std::vector<std::string>& args, const std::string& cwd,
                 const RunOptions& options = {});

}  // namespace mobconv::test
