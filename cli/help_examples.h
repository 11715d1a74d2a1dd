// The examples at the end of the help, on the sample data where the reader
// has it: beside the program in the archives, in the documentation's folder
// where the program is installed.
#pragma once

#include <string>

namespace mobconv::cli {

// The sample data's folder as the examples name it: "examples" when that is
// the folder beside the program as seen from the current folder, else its
// full path; "examples" when no copy is found.
std::string ExamplesFolder();

// The lines of each command's example (without indentation), ending with
// the command itself; those before it make what it needs.
std::string NamesExample(const std::string& folder);
std::string ConvertExample(const std::string& folder);
std::string SurveyExample(const std::string& folder);
// All three, in the order in which they build on each other.
std::string ProgramExamples(const std::string& folder);

}  // namespace mobconv::cli
