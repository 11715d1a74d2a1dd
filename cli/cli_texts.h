// The texts that mobconv-cli writes of its own; the jobs' messages come from
// the core. UTF-8, since they are written as they are. "{}" stands for a
// value that is filled in.
#pragma once

#include <string_view>

namespace mobconv::cli::texts {

inline constexpr std::string_view kProgramName = "mobconv-cli";
// Starts every line on stderr, so that a line in a script's log names its program.
inline constexpr std::string_view kLinePrefix = "mobconv-cli: ";
inline constexpr std::string_view kDescription =
    "Converts the comma-record monster files of a game server (code page 932) "
    "from the English edition to Japanese.";
// Follows every usage error, on the same line.
inline constexpr std::string_view kUsageHint = "run 'mobconv-cli --help' for usage";
inline constexpr std::string_view kUnknownCommand = "unknown command '{}'; the commands are {}";
inline constexpr std::string_view kNoCommand = "no command given; the commands are {}";
inline constexpr std::string_view kCommandSeparator = ", ";

// The end of each --help.
inline constexpr std::string_view kExitStatuses =
    "Exit status:\n"
    "  0  the job is done: its closing message on stdout, a summary line on stderr\n"
    "  1  the job failed: the reason on stderr; earlier outputs are left as they were\n"
    "  2  usage error";
// One example command line each, the convert one after the names one.
inline constexpr std::string_view kNamesExample =
    "mobconv-cli names examples/mob_names.txt --dir out";
inline constexpr std::string_view kConvertExample =
    "mobconv-cli convert examples/mob_stat_db.txt --dir out";
inline constexpr std::string_view kSurveyExample =
    "mobconv-cli survey examples/mob_stat_db.txt examples/database --full --dir out";
inline constexpr std::string_view kExampleHead = "Example:";
inline constexpr std::string_view kExamplesHead = "Examples, on the sample data:";
inline constexpr std::string_view kCommandHelp =
    "Run 'mobconv-cli COMMAND --help' for a command's arguments and example,\n"
    "'mobconv-cli --help-all' for every command's.";
inline constexpr std::string_view kHelpAllFlag = "Print the help of every command";
inline constexpr std::string_view kQuietFlag =
    "Print neither the summary line nor the closing message";

// After a failed convert whose name list is missing.
inline constexpr std::string_view kMakeNameListFirst =
    "hint: there is no readable {}; make it first with: mobconv-cli names SOURCE{}";
inline constexpr std::string_view kDirArgument = " --dir {}";

// The summary lines after a job.
inline constexpr std::string_view kNamesSummary = "records read: {}, names written: {}";
inline constexpr std::string_view kConvertSummary =
    "records converted: {}, not converted: {} (see Error.txt), names left unused: {}";
inline constexpr std::string_view kSurveySummary = "findings: {}";
inline constexpr std::string_view kSurveyFileCount = "{} {}";

// An input that looks like UTF-8; with or without the byte-order mark, the
// command that converts it.
inline constexpr std::string_view kLooksLikeUtf8 =
    "warning: {} looks like UTF-8, not code page 932; the job reads it as code page 932 "
    "all the same. To convert it: {}";
inline constexpr std::string_view kConvertUtf8 = "iconv -f UTF-8 -t CP932 -o {}.cp932 {}";
inline constexpr std::string_view kConvertUtf8WithMark =
    "tail -c +4 {} | iconv -f UTF-8 -t CP932 -o {}.cp932";

// Told on stderr while a job takes its program folder's lock: the folder's
// path goes between the two parts; for no lock, the system's text follows.
inline constexpr std::string_view kWaitingBefore = "waiting for another job in ";
inline constexpr std::string_view kWaitingAfter = " to finish";
inline constexpr std::string_view kNoLockBefore = "going on without a lock on ";
inline constexpr std::string_view kNoLockAfter = ": ";

// Told once on stderr when a read or a save waits for another program (a
// scanner, a sync client, a spreadsheet) to let go of a file, before the
// path. The Japanese text, for the catalogue of both languages:
// 「他のプログラムがファイル {} を放すのを待っています」
inline constexpr std::string_view kWaitingForFile =
    "waiting for another program to let go of the file ";

}  // namespace mobconv::cli::texts
