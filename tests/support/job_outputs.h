// Builders of the jobs' outputs as the tests expect them, so that a test
// states only its own lines: a framed block of the report, Error.txt of a
// conversion, the command line's survey summary, and the survey's database
// files. The files are the survey's own list (kSurveyedFiles); one test of
// the survey pins that list as literal names, and the example tests pin the
// files' frames as literal bytes, so a builder that drifted still fails there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "jobs/survey.h"
#include "tests/support/expected_texts.h"

namespace mobconv::test {

// The names of the eight database files of the survey, in the order it reads
// and reports them.
inline constexpr std::array<std::string_view, kSurveyedFiles.size()> kDatabaseFileNames = [] {
    std::array<std::string_view, kSurveyedFiles.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kSurveyedFiles[i].name;
    return names;
}();

// A file's framed head line: slashes, "//　NAME について", slashes, each with
// its CR LF.
inline std::string FramedHead(std::string_view fileName) {
    return kSlashes + "\r\n" + HeadLine(fileName) + "\r\n" + kSlashes + "\r\n";
}

// One file's block of the report: its framed head line, its findings (whole
// lines, CR LF after each) and the blank line that closes the block.
inline std::string ReportBlock(std::string_view fileName, std::string_view findings) {
    return FramedHead(fileName) + std::string(findings) + "\r\n";
}

// Error.txt of a conversion: the stat database's block with the records that
// kept their English name, a blank line, and mob_jp.txt's block with the
// lines that no record used (both as whole lines, CR LF after each).
inline std::string ErrorTxt(std::string_view notConverted, std::string_view unused) {
    return FramedHead("mob_stat_db.txt") + std::string(notConverted) + "\r\n" +
           FramedHead("mob_jp.txt") + std::string(unused);
}

// The command line's summary of a survey in English, with the findings of
// each database file in the survey's order.
inline std::string SummaryLine(const std::array<std::int64_t, kSurveyedFiles.size()>& findings) {
    std::string line = "mobconv-cli: findings: ";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        if (i > 0) line += ", ";
        line += std::string(kSurveyedFiles[i].name) + " " + std::to_string(findings[i]);
    }
    return line + "\n";
}

}  // namespace mobconv::test
