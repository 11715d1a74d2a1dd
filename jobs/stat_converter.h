// The stat database converter: puts the Japanese names of mob_jp.txt into the
// English stat database and lists what it could not convert.
#pragma once

#include <string>
#include <string_view>

#include "jobs/job_context.h"
#include "jobs/job_counts.h"

namespace mobconv {

// Every occurrence of `pattern` in `source`, left to right and never
// overlapping, replaced by `replacement`; bytes compared exactly. An empty
// pattern occurs nowhere.
std::string ReplaceAll(std::string_view source, std::string_view pattern,
                       std::string_view replacement);

// The "日本語化" job: reads `statDbPath` and appDir + "mob_jp.txt", writes
// appDir + "mob_jp_stat_db.txt" and then appDir + "Error.txt", and returns the
// closing message (code page 932). Nothing is written before all input is
// processed; a failure while saving Error.txt leaves mob_jp_stat_db.txt written.
// Tells its ConvertCounts to the context's sink once Error.txt is saved.
std::string ConvertStatDb(const std::string& statDbPath, const std::string& appDir,
                          const JobContext& context = {});

}  // namespace mobconv
