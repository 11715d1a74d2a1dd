// mobconv-cli: the three jobs of the window, run from the command line.
// Exit status 0 with the closing message on stdout and a summary line on
// stderr, 1 with the failure's message on stderr, 2 on a usage error. Every
// line on stderr starts with "mobconv-cli: ".
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/failure_text.h"
#include "cli/folders.h"
#include "cli/help_examples.h"
#include "cli/help_text.h"
#include "cli/language.h"
#include "cli/messages.h"
#include "cli/stderr_events.h"
#include "cli/usage_errors.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/entry.h"
#include "records/platform/terminal.h"

namespace {

namespace texts = mobconv::cli::texts;
using mobconv::cli::Say;

constexpr int kJobFailed = 1;
constexpr int kUsageError = 2;

// A failure's sentence on stderr. Should even that fail (no memory left),
// the sentence goes out as it is.
int ReportFailure(std::string_view utf8) noexcept {
    try {
        mobconv::cli::WriteDiagnostic(utf8);
    } catch (...) {
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        std::fputc('\n', stderr);
    }
    return kJobFailed;
}

// The exception being handled, in the command line's words, and after a
// failure about a file its hint, if it has one. A character that code page
// 932 lacks is written as itself where the terminal can show it.
int ReportCurrentFailure() {
    std::string text;
    std::string hint;
    char32_t character = 0;
    try {
        text = mobconv::cli::CaughtFailureText();
        try {
            throw;
        } catch (const mobconv::FileFailure& failure) {
            hint = mobconv::cli::FileFailureHint(failure.Detail());
            character = failure.Detail().character;
        } catch (...) {
        }
    } catch (...) {
        text = "out of memory";
    }
    if (character != 0) {
        try {
            mobconv::cli::WriteUtf8Diagnostic(text);
            return kJobFailed;
        } catch (...) {
        }
    }
    const int status = ReportFailure(text);
    if (!hint.empty()) ReportFailure(hint);
    return status;
}

// --help and --version are the parser's successes; every other parse error is
// a usage error, reported on one line with the hint.
int ReportParseError(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        mobconv::cli::WriteHelp(app, error);
        return 0;
    }
    mobconv::cli::WriteUsageError(mobconv::cli::UsageErrorText(app, error, argc, argv));
    return kUsageError;
}

// An argument that cmd's quoting ran on into the next ones is a usage error
// of its own, said before the parser takes the rest for something else.
bool ReportQuoteRanOn(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (mobconv::platform::QuoteRanOn(argv[i])) {
            mobconv::cli::WriteUsageError(Say(texts::kQuoteRanOn, {argv[i]}));
            return true;
        }
    }
    return false;
}

// A --dir that names nothing, or a file, gets its own message rather than
// the job's, which would name the first file it could not make there. A folder that
// exists but cannot be looked at is left to the job, which tells why.
bool ReportUnusableDir(const std::string& dir) {
    if (dir.empty()) return false;
    if (mobconv::cli::NamesAFile(dir)) {
        mobconv::cli::WriteDiagnostic(
            Say(texts::kDirIsAFile, {mobconv::cli::PathInMessage(dir, true)}));
        return true;
    }
    if (!mobconv::platform::NothingAt(dir)) return false;
    // A name that starts with a dash would be taken for an option of mkdir.
    const std::string word = mobconv::platform::ShellWord(
        dir.starts_with('-') ? "." + std::string(mobconv::fs::kSeparator) + dir : dir);
    mobconv::cli::WriteDiagnostic(
        Say(texts::kMissingDirFolder, {mobconv::cli::PathInMessage(dir), word}));
    return true;
}

// Runs the job and reports it: the summary and the closing message, or the
// failure and the command's hint.
int RunJob(const mobconv::cli::ChosenCommand& chosen) {
    if (ReportUnusableDir(chosen.dir)) return kJobFailed;
    std::string closing;
    mobconv::cli::StderrEvents events;
    try {
        closing = chosen.run(mobconv::JobContext(chosen.threads, events));
    } catch (...) {
        const int status = ReportCurrentFailure();
        if (chosen.failureHint) {
            const std::string hint = chosen.failureHint();
            if (!hint.empty()) mobconv::cli::WriteDiagnostic(hint);
        }
        return status;
    }
    if (!chosen.quiet) {
        mobconv::cli::WriteDiagnostic(events.Summary());
        mobconv::platform::WriteLine(stdout, closing);
    }
    return 0;
}

int Run(int argc, char** argv) {
    if (ReportQuoteRanOn(argc, argv)) return kUsageError;
    CLI::App app(std::string(Say(texts::kDescription)), std::string(texts::kProgramName));
    // Before the commands, which take their formatter and help flags from here.
    mobconv::cli::UseOwnHelpWords(app);
    app.set_help_flag("-h,--help", std::string(Say(texts::kHelpFlag)));
    app.set_help_all_flag("--help-all", std::string(Say(texts::kHelpAllFlag)));
    app.set_version_flag("--version", std::string(texts::kProgramName) + " " + MOBCONV_VERSION,
                         std::string(Say(texts::kVersionFlag)));
    app.footer(
        std::string(Say(texts::kExamplesHead)) + "\n" +
        mobconv::cli::Indented(mobconv::cli::ProgramExamples(mobconv::cli::ExamplesFolder())) +
        "\n\n" + std::string(Say(texts::kCommandHelp)) + "\n\n" +
        std::string(Say(texts::kExitStatuses)));
    app.require_subcommand(1);
    // Else a path such as "/tmp/x" would be taken for an option on Windows.
    app.allow_windows_style_options(false);
    mobconv::cli::ChosenCommand chosen;
    // Before the command as well as after it.
    app.add_flag("-q,--quiet", chosen.quiet, std::string(Say(texts::kQuietFlag)));
    mobconv::cli::AddNamesCommand(app, chosen);
    mobconv::cli::AddConvertCommand(app, chosen);
    mobconv::cli::AddSurveyCommand(app, chosen);
    mobconv::cli::NameHelpGroups(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ReportParseError(app, error, argc, argv);
    }
    return RunJob(chosen);
}

}  // namespace

int mobconv::platform::ProgramMain(int argc, char** argv) {
    try {
        mobconv::cli::UseLanguage(mobconv::cli::UserLanguage());
        return Run(argc, argv);
    } catch (...) {
        return ReportCurrentFailure();
    }
}
