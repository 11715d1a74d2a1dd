/*
 * Builds the code page 932 texts and the database files that the job tests share. Both file
 * messages come from one function, which sets the path and the system's own text between a fixed
 * head and a tail that tells opening from creating. Database files go through the same line joiner
 * as expected texts, so both end their lines alike.
 */
#include "job_test_support.h"

#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

// ファイル "
constexpr std::string_view kFilePrefix = "\x83\x74\x83\x40\x83\x43\x83\x8B \x22";
//  は開けません
constexpr std::string_view kCannotOpen = " \x82\xCD\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
//  を作成できません
constexpr std::string_view kCannotCreate =
    " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";

std::string FileText(const std::string& path, SystemFailure failure, std::string_view tail) {
    // The scratch paths are ASCII and absolute, so the message shows them as given.
    return std::string(kFilePrefix) + ShownPath(path) + "\x22. " + SystemText(failure) +
           std::string(tail);
}

}  // namespace

void WriteQuietDatabase(const ScratchDir& dir, std::string_view prefix) {
    // Without a slash, rfind gives npos and npos + 1 wraps to 0: "db" yields an empty folder and
    // nothing to create, while "sub/x" yields "sub/".
    const std::string folder(prefix.substr(0, prefix.rfind('/') + 1));
    if (!folder.empty()) dir.MakeFolder(folder);
    for (const DatabaseFile& file : kDatabaseFiles) {
        // A survey up to lastColumn needs lastColumn + 1 fields, or it fails on the index: hence
        // 1, 2 and 6 fields for columns 0, 1 and 5.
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

std::string ListIndexText(std::int32_t index) {
    // リストのインデックスが範囲を超えています (
    return "\x83\x8A\x83\x58\x83\x67\x82\xCC\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4E\x83\x58"
           "\x82\xAA\x94\xCD\x88\xCD\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (" +
           std::to_string(index) + ")";
}

std::string MissingFileText(const std::string& path) {
    return FileText(path, SystemFailure::MissingFile, kCannotOpen);
}

std::string FolderInTheWayText(const std::string& path) {
    return FileText(path, SystemFailure::FolderInTheWay, kCannotCreate);
}

}  // namespace mobconv::test
