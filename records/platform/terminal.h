// Text on its way to the terminal. The core's messages are code page 932
// bytes; the terminal wants the encoding of the locale's character type.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace mobconv::platform {

// The codeset of the current LC_CTYPE locale (nl_langinfo(CODESET)); main sets
// the locale from the environment first. On Windows the console's output code
// page (without a console the ANSI code page), as "CP932".
std::string TerminalCodeset();

// Code page 932 text in `codeset`. UTF-8 and plain ASCII locales get UTF-8
// (a plain ASCII locale is mostly a script's C locale on a UTF-8 terminal);
// any other codeset gets its own bytes, with "?" for a character it lacks.
std::string ForTerminal(std::string_view cp932, const std::string& codeset);

// `path` as one word of the platform's usual shell, for a command that a
// message suggests: as it is when it holds only characters that the shell
// takes literally, else quoted (POSIX sh: single quotes; cmd: double quotes).
// On POSIX a path that the terminal would not show as it is (bytes that are
// not UTF-8, characters that code page 932 lacks, control characters such as
// a newline) is quoted as $'...', with those bytes as \xHH escapes, so that
// the word still names the file when pasted into the shell.
std::string ShellWord(std::string_view path);

// `path` as a message names it: as it is when the terminal shows it as it
// is, else in the $'...' form of ShellWord (on Windows, where paths are
// always text, as it is).
std::string ShownPath(std::string_view path);

// Whether `argument` can only be what the Windows argument rule made of a
// quoted argument ending in a backslash, as cmd users type a folder
// ("db\" --dir out): "\"" keeps the quote inside the argument, which then
// runs on into the next ones. No Windows file name holds a '"'; on POSIX the
// shell has already taken the quotes and a name may hold one.
bool QuoteRanOn(std::string_view argument);

// Writes one line of code page 932 text to `stream` in the locale's codeset.
void WriteLine(std::FILE* stream, std::string_view cp932);
// The same for UTF-8 text, which may hold characters that code page 932
// lacks: as they are where the terminal shows them ("?" where it cannot).
void WriteUtf8Line(std::FILE* stream, std::string_view utf8);

}  // namespace mobconv::platform
