/*
 * Gives the job tests a set of files in which a survey finds nothing, and builds the texts they
 * expect.
 */
#include "job_test_support.h"

#include "tests/support/platform.h"

namespace mobconv::test {

void WriteQuietDatabase(const ScratchDir& dir, std::string_view prefix) {
    // The part up to the last "/" is the folder: "db/" gives "db/", and "db" gives nothing, since
    // npos + 1 wraps to 0.
    const std::string folder(prefix.substr(0, prefix.rfind('/') + 1));
    if (!folder.empty()) dir.MakeFolder(folder);
    for (const SurveyedFile& file : kSurveyedFiles) {
        // A record must reach the last column surveyed, or the survey throws, so 0, 1 and 5 need
        // 1, 2 and 6 fields.
        const std::string_view record = file.lastColumn == 0   ? "ALPHA"
                                        : file.lastColumn == 1 ? "ALPHA,beta"
                                                               : "ALPHA,BETA,alpha,beta,ALPHA,BETA";
        dir.Write(std::string(prefix) + std::string(file.name), Lines({"//header", record}));
    }
}

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The scratch paths are ASCII and absolute, so the messages show them as given.
std::string MissingFileText(const std::string& path) {
    return FileOpenText(ShownPath(path), SystemText(SystemFailure::MissingFile));
}

std::string FolderInTheWayText(const std::string& path) {
    return FileCreateText(ShownPath(path), SystemText(SystemFailure::FolderInTheWay));
}

}  // namespace mobconv::test
