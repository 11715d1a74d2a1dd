// The lines that mobconv-cli writes on stderr of its own, and how their
// values are filled in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "records/text_input.h"

namespace mobconv::cli {

// `pattern` with each "{}" replaced by the next of `values`.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// Writes "mobconv-cli: " and the UTF-8 text as a line on stderr; a text with
// newlines in it gives several lines, each with the prefix.
void WriteDiagnostic(std::string_view utf8);
// The same for code page 932 text, such as the core's messages.
void WriteCp932Diagnostic(std::string_view cp932);

// The same for UTF-8 text that may hold characters code page 932 lacks,
// written as they are where the terminal can show them.
void WriteUtf8Diagnostic(std::string_view utf8);

// The line that tells how an input was read (records/text_input.h).
std::string EncodingNoticeText(const EncodingNotice& notice);

// A character as its UTF-8 bytes, and as its code "U+XXXX" (four hex digits
// at least), as the failures name a character that code page 932 lacks.
std::string Utf8Of(char32_t character);
std::string CodeOf(char32_t character);

// A path as the command line's lines name it (platform::ShownPath), in the
// full form that the core's messages give it when `full` is set.
std::string PathInMessage(const std::string& path, bool full = false);

}  // namespace mobconv::cli
