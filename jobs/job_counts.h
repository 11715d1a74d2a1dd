// What a job read and wrote, for a front end that reports it: told to the
// job's sink (records/job_events.h) once, after the job succeeded.
#pragma once

#include <array>
#include <cstdint>

namespace mobconv {

struct NameListCounts {
    std::int64_t recordsRead = 0;  // non-empty lines of the source
    std::int64_t namesWritten = 0;
};

struct ConvertCounts {
    std::int64_t converted = 0;     // records that found their Japanese name
    std::int64_t notConverted = 0;  // records listed in Error.txt
    std::int64_t namesUnused = 0;   // names of mob_jp.txt that no record used
};

// Findings per surveyed file, in the order of kSurveyedFiles.
struct SurveyCounts {
    std::array<std::int64_t, 8> findings{};
};

}  // namespace mobconv
