// Which platform the tests run on, for the few expectations that differ.
#pragma once

#include <string>
#include <string_view>

namespace mobconv::test {

inline constexpr bool kOnWindows = MOBCONV_TEST_ON_WINDOWS;

// The failures that the tests provoke, by what happened rather than by the
// system's code for it (errno values and Windows error codes differ).
enum class SystemFailure {
    MissingFile,     // ENOENT; ERROR_FILE_NOT_FOUND
    MissingFolder,   // ENOENT; ERROR_PATH_NOT_FOUND
    FolderAsFile,    // a folder opened for reading: EISDIR; ERROR_ACCESS_DENIED
    FolderInTheWay,  // a folder where a file is to be made: EISDIR; ERROR_ACCESS_DENIED
};

// The system's code for a failure, as the core's SystemErrorText takes it.
int SystemCode(SystemFailure failure);

// The system's text for a failure as a file message quotes it (code page 932,
// trailing blanks, controls and "." dropped), asked of the system at run time:
// it differs between systems, their languages and wine.
std::string SystemText(SystemFailure failure);

// The system's English text for a failure, UTF-8, as the command line quotes
// it under English: trimmed the same way, our own words where the system
// has no English text.
std::string EnglishSystemText(SystemFailure failure);

// The name expanded against the current folder as the system does it: on
// Linux put after the current folder as it is, on Windows with the drive, "\"
// for "/", and "." and ".." resolved.
std::string FullPathOf(std::string_view path);

// A full path as a file message shows it: on Windows the system writes every
// "/" as "\".
std::string ShownPath(std::string_view path);

// The system's temporary folder from now on, as a save that overwrites an
// output in place finds it (TMPDIR on Linux, TMP on Windows; empty for none);
// gives the one before.
std::string SetTemporaryFolder(const std::string& folder);

}  // namespace mobconv::test
