// The help of mobconv-cli in the user's language, the parser's own words in
// it included, written as every other text is.
#pragma once

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace mobconv::cli {

// Gives `app` the help's labels in the user's language; before its commands
// are added, which take them from it.
void UseOwnHelpWords(CLI::App& app);

// Puts the help's groups under our names, once every command and option is
// added.
void NameHelpGroups(CLI::App& app);

// Writes the help or the version that `request` asks for on stdout.
void WriteHelp(const CLI::App& app, const CLI::ParseError& request);

}  // namespace mobconv::cli
