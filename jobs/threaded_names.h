// The name-list builder on several threads (chunk_pipeline.h): the fields of
// the source's records read and their names hashed on every thread, the
// stores in line order, or, for a list that is only saved, in lists shared
// out by name.
#pragma once

#include <string>

#include "jobs/job_context.h"
#include "jobs/job_counts.h"
#include "jobs/name_store.h"
#include "records/line_list.h"

namespace mobconv {

// Stores the records of `sourcePath` into `result` through `store`, on
// `count` threads, in line order.
void StoreNamesOnThreads(const std::string& sourcePath, const JobContext& context, int count,
                         NameStore& store, TLineList& result);

// Builds the name list of `sourcePath` on `count` threads and saves it as
// `targetPath`, with the failures of BuildNameList.
void SaveNamesOnThreads(const std::string& sourcePath, const std::string& targetPath,
                        const JobContext& context, int count, NameListCounts* counts);

}  // namespace mobconv
