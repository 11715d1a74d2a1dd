/*
 * Formats a finished job's counts as one line from the catalogue; the values go in by position, so
 * their order here must match the slots of the pattern.
 */
#include "cli/summary.h"

#include "cli/cli_texts.h"
#include "cli/language.h"
#include "cli/messages.h"
#include "jobs/survey.h"

namespace mobconv::cli {

std::string NamesSummary(const NameListCounts& counts) {
    return Say(texts::kNamesSummary,
               {std::to_string(counts.recordsRead), std::to_string(counts.namesWritten)});
}

std::string ConvertSummary(const ConvertCounts& counts) {
    return Say(texts::kConvertSummary,
               {std::to_string(counts.converted), std::to_string(counts.notConverted),
                std::to_string(counts.namesUnused)});
}

std::string SurveySummary(const SurveyCounts& counts) {
    std::string files;
    // `findings[i]` belongs to `kSurveyedFiles[i]`, so both must keep the same order. A file with
    // no findings is listed with 0, and the separator goes only between entries: three files give
    // two.
    for (std::size_t i = 0; i < kSurveyedFiles.size(); ++i) {
        if (i > 0) files += Say(texts::kSurveyFileSeparator);
        files += Say(texts::kSurveyFileCount,
                     {kSurveyedFiles[i].name, std::to_string(counts.findings[i])});
    }
    return Say(texts::kSurveySummary, {files});
}

}  // namespace mobconv::cli
