// The one summary line that mobconv-cli writes after a job (UTF-8, without
// the program's prefix).
#pragma once

#include <string>

#include "jobs/job_counts.h"

namespace mobconv::cli {

std::string NamesSummary(const NameListCounts& counts);
std::string ConvertSummary(const ConvertCounts& counts);
std::string SurveySummary(const SurveyCounts& counts);

}  // namespace mobconv::cli
