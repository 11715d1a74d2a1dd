#include "cli/help_text.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "cli/cli_texts.h"
#include "cli/display_width.h"
#include "cli/language.h"
#include "records/platform/cp932.h"
#include "records/platform/separators.h"
#include "records/platform/terminal.h"

namespace mobconv::cli {
namespace {

// The parser's layout with the left column padded by display width, not by
// bytes: a Japanese "(必須)" takes six columns in eight bytes, which would
// pull its line's description two columns left of the others.
class WidthFormatter : public CLI::Formatter {
  public:
    std::string make_option(const CLI::Option* opt, bool is_positional) const override {
        return Line(make_option_name(opt, is_positional) + make_option_opts(opt),
                    make_option_desc(opt));
    }
    std::string make_subcommand(const CLI::App* sub) const override {
        return Line(sub->get_display_name(true), sub->get_description());
    }

  private:
    std::string Line(const std::string& name, const std::string& description) const {
        const std::size_t column = get_column_width();
        std::string out = "  " + name;
        std::size_t width = DisplayWidth(out);
        if (!description.empty()) {
            if (width >= column) {
                out += '\n';
                width = 0;
            }
            out.append(column - width, ' ');
            for (const char c : description) {
                out += c;
                if (c == '\n') out.append(column, ' ');
            }
        }
        out += '\n';
        return out;
    }
};

// The parser's own words in the help, in the user's language.
std::shared_ptr<CLI::Formatter> HelpFormatter() {
    auto formatter = std::make_shared<WidthFormatter>();
    formatter->label("Usage", std::string(Say(texts::kUsageLabel)));
    formatter->label("OPTIONS", std::string(Say(texts::kOptionsLabel)));
    formatter->label("SUBCOMMAND", std::string(Say(texts::kCommandLabel)));
    formatter->label("Positionals", std::string(Say(texts::kArgumentsGroup)));
    formatter->label("REQUIRED", std::string(Say(texts::kRequiredLabel)));
    return formatter;
}

// The help names the outputs as DIR/mob_jp.txt; on Windows as DIR\mob_jp.txt,
// as its reader writes paths.
std::string WithOwnSeparators(std::string text) {
    constexpr std::string_view kDirSlash = "DIR/";
    const std::string own = "DIR" + std::string(platform::kSeparator);
    if (own == kDirSlash) return text;
    for (std::size_t at = text.find(kDirSlash); at != std::string::npos;
         at = text.find(kDirSlash, at + own.size())) {
        text.replace(at, kDirSlash.size(), own);
    }
    return text;
}

}  // namespace

void UseOwnHelpWords(CLI::App& app) { app.formatter(HelpFormatter()); }

// No "TEXT" after an argument whose name already says what it is.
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

// The help or the version that the parser was asked for, on stdout line by
// line as every other text goes, so that Windows gets its console's code
// page rather than the parser's UTF-8.
void WriteHelp(const CLI::App& app, const CLI::ParseError& request) {
    std::string text;
    if (dynamic_cast<const CLI::CallForHelp*>(&request) != nullptr) {
        text = app.help();
    } else if (dynamic_cast<const CLI::CallForAllHelp*>(&request) != nullptr) {
        text = app.help("", CLI::AppFormatMode::All);
    } else {
        text = request.what();
    }
    if (text.ends_with('\n')) text.pop_back();
    text = WithOwnSeparators(std::move(text));
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        platform::WriteLine(stdout,
                            platform::Utf8ToCp932(std::string_view(text).substr(from, end - from)));
        from = end + 1;
    }
}

}  // namespace mobconv::cli
