// Usage errors as mobconv-cli tells them: in its own words from the
// catalogue, each on one line with the hint to the help after it.
#pragma once

#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace mobconv::cli {

// What was wrong with the arguments that `app` failed to parse, from the
// parts of the parser's error that name what is at fault.
std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error, int argc,
                           char** argv);

// Writes `text` and the hint as one line on stderr.
void WriteUsageError(const std::string& text);

}  // namespace mobconv::cli
