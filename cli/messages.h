// The lines that mobconv-cli writes on stderr of its own, and how their
// values are filled in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace mobconv::cli {

// `pattern` with each "{}" replaced by the next of `values`.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// Writes "mobconv-cli: " and the UTF-8 text as a line on stderr; a text with
// newlines in it gives several lines, each with the prefix.
void WriteDiagnostic(std::string_view utf8);
// The same for code page 932 text, such as the core's messages.
void WriteCp932Diagnostic(std::string_view cp932);

// A path as the command line's lines name it (platform::ShownPath), in the
// full form that the core's messages give it when `full` is set.
std::string PathInMessage(const std::string& path, bool full = false);

}  // namespace mobconv::cli
