// mobconv-cli: the three jobs of the window, run from the command line.
// Exit status 0 with the closing message on stdout and a summary line on
// stderr, 1 with the failure's message on stderr, 2 on a usage error. Every
// line on stderr starts with "mobconv-cli: ".
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/folders.h"
#include "cli/language.h"
#include "cli/messages.h"
#include "cli/utf8_guess.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/path_text.h"
#include "records/platform/cp932.h"
#include "records/platform/entry.h"
#include "records/platform/folder_lock.h"
#include "records/platform/terminal.h"

namespace {

namespace texts = mobconv::cli::texts;
using mobconv::cli::Say;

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
    mobconv::fs::SetFolderLockNotices(
        {[](const std::string& folder) {
             mobconv::cli::WriteDiagnostic(std::string(Say(texts::kWaitingBefore)) +
                                           mobconv::fs::FullPath(folder) +
                                           std::string(Say(texts::kWaitingAfter)));
         },
         [](const std::string& folder, const std::string& systemText) {
             mobconv::cli::WriteCp932Diagnostic(
                 mobconv::Utf8ToCp932(std::string(Say(texts::kNoLockBefore)) +
                                      mobconv::fs::FullPath(folder) +
                                      std::string(Say(texts::kNoLockAfter))) +
                 mobconv::TrimSystemText(systemText));
         }});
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
        if (!names.empty()) names += texts::kCommandSeparator;
        names += command->get_name();
    }
    return names;
}

// The parser's own words in the help, in the user's language.
std::shared_ptr<CLI::Formatter> HelpFormatter() {
    auto formatter = std::make_shared<CLI::Formatter>();
    formatter->label("Usage", std::string(Say(texts::kUsageLabel)));
    formatter->label("OPTIONS", std::string(Say(texts::kOptionsLabel)));
    formatter->label("SUBCOMMAND", std::string(Say(texts::kCommandLabel)));
    formatter->label("Positionals", std::string(Say(texts::kArgumentsGroup)));
    formatter->label("REQUIRED", std::string(Say(texts::kRequiredLabel)));
    return formatter;
}

// The groups of the help under our names, and no "TEXT" after an argument
// whose name already says what it is.
void NameHelpGroups(CLI::App& app) {
    for (CLI::Option* option : app.get_options({})) {
        if (option->get_positional()) option->type_name("");
        option->group(std::string(Say(texts::kOptionsGroup)));
    }
    for (CLI::App* command : app.get_subcommands({})) {
        command->group(std::string(Say(texts::kCommandsGroup)));
        NameHelpGroups(*command);
    }
}

// The first argument that the parsed command requires and did not get.
std::string MissingArgument(const CLI::App& app) {
    for (const CLI::App* command : app.get_subcommands()) {
        for (const CLI::Option* option : command->get_options({})) {
            if (option->get_required() && option->count() == 0) return option->get_name();
        }
    }
    return {};
}

// The words of `text` the other way round.
std::string InCommandLineOrder(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0;;) {
        const std::size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    std::string reversed;
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        if (!reversed.empty()) reversed += ' ';
        reversed += *word;
    }
    return reversed;
}

// Told by type, since some errors carry the command's name as their own.
template <typename Kind>
bool Is(const CLI::ParseError& error) {
    return dynamic_cast<const Kind*>(&error) != nullptr;
}

// The part of the parser's text before its first ": ", which names the
// option or argument at fault, and what follows it.
std::pair<std::string, std::string> NameAndRest(const std::string& what) {
    const std::size_t colon = what.find(": ");
    if (colon == std::string::npos) return {what, {}};
    return {what.substr(0, colon), what.substr(colon + 2)};
}

// Without a command, the parser's own text names no command; ours names the
// one it did not know and those it knows. The top level takes no option with
// a value, so its first argument that is no option is the command. Every
// other error is told in our words, from the parts of the parser's that name
// what is at fault.
std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error, int argc,
                           char** argv) {
    if (app.get_subcommands().empty()) {
        for (int i = 1; i < argc; ++i) {
            if (argv[i][0] == '-') continue;
            if (IsCommand(app, argv[i])) break;
            return Say(texts::kUnknownCommand, {argv[i], CommandNames(app)});
        }
        if (Is<CLI::RequiredError>(error)) return Say(texts::kNoCommand, {CommandNames(app)});
    }
    if (Is<CLI::RequiredError>(error)) {
        const std::string missing = MissingArgument(app);
        if (!missing.empty()) return Say(texts::kMissingArgument, {missing});
    }
    const auto [name, rest] = NameAndRest(error.what());
    // "The following arguments were not expected: b a", the last one first.
    if (Is<CLI::ExtrasError>(error) && !rest.empty()) {
        return Say(texts::kUnexpectedArguments, {InCommandLineOrder(rest)});
    }
    if (Is<CLI::ArgumentMismatch>(error)) return Say(texts::kMissingValue, {name});
    if (Is<CLI::ValidationError>(error) && rest == mobconv::cli::kEmptyFolderMark) {
        return Say(texts::kEmptyFolderName, {name});
    }
    // "Could not convert: --quiet = yes".
    const std::size_t equals = rest.find(" = ");
    if (Is<CLI::ConversionError>(error) && equals != std::string::npos) {
        return Say(texts::kInvalidValue, {rest.substr(0, equals), rest.substr(equals + 3)});
    }
    return std::string(Say(texts::kUnreadableArguments));
}

void WriteUsageError(const std::string& text) {
    mobconv::cli::WriteDiagnostic(text + " (" + std::string(Say(texts::kUsageHint)) + ")");
}

// The help or the version that the parser was asked for, on stdout line by
// line as every other text goes, so that Windows gets its console's code
// page rather than the parser's UTF-8.
void WriteHelp(const CLI::App& app, const CLI::ParseError& request) {
    std::string text;
    if (Is<CLI::CallForHelp>(request)) {
        text = app.help();
    } else if (Is<CLI::CallForAllHelp>(request)) {
        text = app.help("", CLI::AppFormatMode::All);
    } else {
        text = request.what();
    }
    if (text.ends_with('\n')) text.pop_back();
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        mobconv::platform::WriteLine(
            stdout, mobconv::Utf8ToCp932(std::string_view(text).substr(from, end - from)));
        from = end + 1;
    }
}

// --help and --version are the parser's successes; every other parse error is
// a usage error, reported on one line with the hint.
int ReportParseError(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        WriteHelp(app, error);
        return 0;
    }
    WriteUsageError(UsageErrorText(app, error, argc, argv));
    return kUsageError;
}

// An argument that cmd's quoting ran on into the next ones is a usage error
// of its own, said before the parser takes the rest for something else.
bool ReportQuoteRanOn(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (mobconv::platform::QuoteRanOn(argv[i])) {
            WriteUsageError(Say(texts::kQuoteRanOn, {argv[i]}));
            return true;
        }
    }
    return false;
}

// A --dir that names nothing gets its own message rather than the job's,
// which would name the first file it could not make there. A folder that
// exists but cannot be looked at is left to the job, which tells why.
bool ReportMissingDir(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    const auto status = std::filesystem::status(mobconv::PathOf(dir), ec);
    if (status.type() != std::filesystem::file_type::not_found) return false;
    const std::string word = mobconv::platform::ShellWord(dir);
    mobconv::cli::WriteDiagnostic(Say(texts::kMissingDirFolder, {dir, word}));
    return true;
}

// Warns of inputs that look like UTF-8, runs the job, and reports it: the
// summary and the closing message, or the failure and the command's hint.
int RunJob(const mobconv::cli::ChosenCommand& chosen) {
    if (ReportMissingDir(chosen.dir)) return kJobFailed;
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
    if (ReportQuoteRanOn(argc, argv)) return kUsageError;
    CLI::App app(std::string(Say(texts::kDescription)), std::string(texts::kProgramName));
    // Before the commands, which take their formatter and help flags from here.
    app.formatter(HelpFormatter());
    app.set_help_flag("-h,--help", std::string(Say(texts::kHelpFlag)));
    app.set_help_all_flag("--help-all", std::string(Say(texts::kHelpAllFlag)));
    app.set_version_flag("--version", std::string(texts::kProgramName) + " " + MOBCONV_VERSION,
                         std::string(Say(texts::kVersionFlag)));
    app.footer(std::string(Say(texts::kExamplesHead)) + "\n  " + std::string(texts::kNamesExample) +
               "\n  " + std::string(texts::kConvertExample) + "\n  " +
               std::string(texts::kSurveyExample) + "\n\n" + std::string(Say(texts::kCommandHelp)) +
               "\n\n" + std::string(Say(texts::kExitStatuses)));
    app.require_subcommand(1);
    // Else a path such as "/tmp/x" would be taken for an option on Windows.
    app.allow_windows_style_options(false);
    mobconv::cli::ChosenCommand chosen;
    // Before the command as well as after it.
    app.add_flag("-q,--quiet", chosen.quiet, std::string(Say(texts::kQuietFlag)));
    mobconv::cli::AddNamesCommand(app, chosen);
    mobconv::cli::AddConvertCommand(app, chosen);
    mobconv::cli::AddSurveyCommand(app, chosen);
    NameHelpGroups(app);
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
        TellAboutFolderLocks();
        return Run(argc, argv);
    } catch (...) {
        return ReportCurrentFailure();
    }
}
