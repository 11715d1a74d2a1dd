// mobconv-cli: the three jobs of the window, run from the command line.
// Exit status 0 with the closing message on stdout and a summary line on
// stderr, 1 with the failure's message on stderr, 2 on a usage error. Every
// line on stderr starts with "mobconv-cli: ".
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/utf8_guess.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"
#include "records/platform/entry.h"
#include "records/platform/folder_lock.h"
#include "records/platform/terminal.h"

namespace {

constexpr int kJobFailed = 1;
constexpr int kUsageError = 2;

// A failure as the window's failure box shows it, with the "." rule. Should
// even that fail (no memory left), the message goes out as it is.
int ReportFailure(std::string_view cp932Message) noexcept {
    try {
        mobconv::cli::WriteCp932Diagnostic(mobconv::FailureDisplayText(cp932Message));
    } catch (...) {
        std::fwrite(cp932Message.data(), 1, cp932Message.size(), stderr);
        std::fputc('\n', stderr);
    }
    return kJobFailed;
}

// A job that waits for another one in its folder, or that finds no lock
// there, says so once on stderr; the window says nothing.
void TellAboutFolderLocks() {
    namespace texts = mobconv::cli::texts;
    mobconv::fs::SetFolderLockNotices(
        {[](const std::string& folder) {
             mobconv::cli::WriteDiagnostic(std::string(texts::kWaitingBefore) +
                                           mobconv::fs::FullPath(folder) +
                                           std::string(texts::kWaitingAfter));
         },
         [](const std::string& folder, const std::string& systemText) {
             mobconv::cli::WriteCp932Diagnostic(
                 mobconv::Utf8ToCp932(std::string(texts::kNoLockBefore) +
                                      mobconv::fs::FullPath(folder) +
                                      std::string(texts::kNoLockAfter)) +
                 mobconv::TrimSystemText(systemText));
         }});
}

// A file that another program holds for a moment is waited for (Windows);
// the command line says so once, the window says nothing.
void TellAboutHeldFiles() {
    mobconv::fs::SetFileWaitNotice([told = false](const std::string& path) mutable {
        if (told) return;
        told = true;
        mobconv::cli::WriteDiagnostic(std::string(mobconv::cli::texts::kWaitingForFile) +
                                      mobconv::fs::FullPath(path));
    });
}

// The exception being handled, reported as ReportFailure does.
int ReportCurrentFailure() { return ReportFailure(mobconv::CaughtFailureMessage()); }

bool IsCommand(const CLI::App& app, std::string_view name) {
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == name) return true;
    }
    return false;
}

std::string CommandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* command : app.get_subcommands({})) {
        if (!names.empty()) names += mobconv::cli::texts::kCommandSeparator;
        names += command->get_name();
    }
    return names;
}

// Without a command, the parser's own text names no command; ours names the
// one it did not know and those it knows. The top level takes no option with
// a value, so its first argument that is no option is the command.
std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error, int argc,
                           char** argv) {
    namespace texts = mobconv::cli::texts;
    if (!app.get_subcommands().empty()) return error.what();
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        if (IsCommand(app, argv[i])) break;
        return mobconv::cli::Fill(texts::kUnknownCommand, {argv[i], CommandNames(app)});
    }
    if (error.get_name() == "RequiredError") {
        return mobconv::cli::Fill(texts::kNoCommand, {CommandNames(app)});
    }
    return error.what();
}

// --help and --version are the parser's successes; every other parse error is
// a usage error, reported on one line with the hint.
int ReportParseError(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        return app.exit(error);
    }
    mobconv::cli::WriteDiagnostic(UsageErrorText(app, error, argc, argv) + " (" +
                                  std::string(mobconv::cli::texts::kUsageHint) + ")");
    return kUsageError;
}

// Warns of inputs that look like UTF-8, runs the job, and reports it: the
// summary and the closing message, or the failure and the command's hint.
int RunJob(const mobconv::cli::ChosenCommand& chosen) {
    for (const std::string& input : chosen.inputs) mobconv::cli::WarnIfUtf8(input);
    std::string summary;
    std::string closing;
    try {
        closing = chosen.run(summary);
    } catch (...) {
        const int status = ReportCurrentFailure();
        if (chosen.failureHint) {
            const std::string hint = chosen.failureHint();
            if (!hint.empty()) mobconv::cli::WriteDiagnostic(hint);
        }
        return status;
    }
    if (!chosen.quiet) {
        mobconv::cli::WriteDiagnostic(summary);
        mobconv::platform::WriteLine(stdout, closing);
    }
    return 0;
}

int Run(int argc, char** argv) {
    namespace texts = mobconv::cli::texts;
    CLI::App app(std::string(texts::kDescription), std::string(texts::kProgramName));
    app.set_version_flag("--version", std::string(texts::kProgramName) + " " + MOBCONV_VERSION);
    app.set_help_all_flag("--help-all", std::string(texts::kHelpAllFlag));
    app.footer(std::string(texts::kExamplesHead) + "\n  " + std::string(texts::kNamesExample) +
               "\n  " + std::string(texts::kConvertExample) + "\n  " +
               std::string(texts::kSurveyExample) + "\n\n" + std::string(texts::kCommandHelp) +
               "\n\n" + std::string(texts::kExitStatuses));
    app.require_subcommand(1);
    // Else a path such as "/tmp/x" would be taken for an option on Windows.
    app.allow_windows_style_options(false);
    mobconv::cli::ChosenCommand chosen;
    // Before the command as well as after it.
    app.add_flag("-q,--quiet", chosen.quiet, std::string(texts::kQuietFlag));
    mobconv::cli::AddNamesCommand(app, chosen);
    mobconv::cli::AddConvertCommand(app, chosen);
    mobconv::cli::AddSurveyCommand(app, chosen);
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
        TellAboutFolderLocks();
        TellAboutHeldFiles();
        return Run(argc, argv);
    } catch (...) {
        return ReportCurrentFailure();
    }
}
