#include "cli/usage_errors.h"

#include <CLI/CLI.hpp>
#include <utility>
#include <vector>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/folders.h"
#include "cli/language.h"
#include "cli/messages.h"

namespace mobconv::cli {
namespace {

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

}  // namespace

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
    if (Is<CLI::ValidationError>(error) && rest == kEmptyFolderMark) {
        return Say(texts::kEmptyFolderName, {name});
    }
    if (Is<CLI::ValidationError>(error) && rest.starts_with(kThreadCountMark)) {
        return Say(texts::kThreadCountRange, {name, rest.substr(kThreadCountMark.size())});
    }
    // "Could not convert: --quiet = yes".
    const std::size_t equals = rest.find(" = ");
    if (Is<CLI::ConversionError>(error) && equals != std::string::npos) {
        return Say(texts::kInvalidValue, {rest.substr(0, equals), rest.substr(equals + 3)});
    }
    return std::string(Say(texts::kUnreadableArguments));
}

void WriteUsageError(const std::string& text) {
    WriteDiagnostic(text + " (" + std::string(Say(texts::kUsageHint)) + ")");
}

}  // namespace mobconv::cli
