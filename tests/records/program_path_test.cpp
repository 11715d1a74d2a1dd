// The running program's own path, from which the program folder is taken.
#include "records/platform/program_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "records/folder_paths.h"
#include "records/text/path_text.h"

namespace mobconv {
namespace {

TEST(ProgramPath, NamesThisTestProgram) {
    const std::string path = platform::ProgramPath();
    const std::string name = NamePart(path);
    EXPECT_TRUE(name == "records_tests" || name == "records_tests.exe") << path;
    EXPECT_TRUE(text::PathOf(path).is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(text::PathOf(path))) << path;
}

}  // namespace
}  // namespace mobconv
