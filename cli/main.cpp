// mobconv-cli: the three jobs of the window, run from the command line.
// Exit status 0 with the closing message on stdout, 1 with the failure's
// message on stderr, 2 on a usage error.
#include <CLI/CLI.hpp>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/terminal.h"
#include "records/cp932.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/folder_lock.h"

namespace {

constexpr int kJobFailed = 1;
constexpr int kUsageError = 2;

// A failure as the window's failure box shows it, with the "." rule. Should
// even that fail (no memory left), the message goes out as it is.
int ReportFailure(std::string_view cp932Message) noexcept {
    try {
        mobconv::cli::WriteLine(stderr, mobconv::FailureDisplayText(cp932Message));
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
             mobconv::cli::WriteLine(stderr,
                                     mobconv::Utf8ToCp932(std::string(texts::kWaitingBefore) +
                                                          mobconv::fs::FullPath(folder) +
                                                          std::string(texts::kWaitingAfter)));
         },
         [](const std::string& folder, const std::string& systemText) {
             mobconv::cli::WriteLine(stderr,
                                     mobconv::Utf8ToCp932(std::string(texts::kNoLockBefore) +
                                                          mobconv::fs::FullPath(folder) +
                                                          std::string(texts::kNoLockAfter)) +
                                         mobconv::TrimSystemText(systemText));
         }});
}

// --help and --version are the parser's successes; every other parse error is
// a usage error, reported on one line with the hint.
int ReportParseError(const CLI::App& app, const CLI::ParseError& error) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        return app.exit(error);
    }
    const std::string line = std::string(mobconv::cli::texts::kProgramName) + ": " + error.what() +
                             " (" + std::string(mobconv::cli::texts::kUsageHint) + ")";
    mobconv::cli::WriteLine(stderr, mobconv::Utf8ToCp932(line));
    return kUsageError;
}

int Run(int argc, char** argv) {
    CLI::App app(std::string(mobconv::cli::texts::kDescription),
                 std::string(mobconv::cli::texts::kProgramName));
    app.set_version_flag("--version",
                         std::string(mobconv::cli::texts::kProgramName) + " " + MOBCONV_VERSION);
    app.require_subcommand(1);
    mobconv::cli::Job job;
    mobconv::cli::AddNamesCommand(app, job);
    mobconv::cli::AddConvertCommand(app, job);
    mobconv::cli::AddSurveyCommand(app, job);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ReportParseError(app, error);
    }
    mobconv::cli::WriteLine(stdout, job());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit then makes a write fail with a message instead of
    // killing the process halfway through replacing a file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the character type: messages go out in the terminal's encoding,
    // while the system's error texts and all byte handling stay as in "C".
    std::setlocale(LC_CTYPE, "");
    try {
        TellAboutFolderLocks();
        return Run(argc, argv);
    } catch (const mobconv::Exception& failure) {
        return ReportFailure(failure.Message());
    } catch (const std::bad_alloc&) {
        return ReportFailure(mobconv::Utf8ToCp932(mobconv::cli::texts::kOutOfMemory));
    } catch (const std::exception& failure) {
        return ReportFailure(mobconv::Utf8ToCp932(failure.what()));
    }
}
