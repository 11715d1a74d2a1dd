// The name-list builder on several threads (chunk_pipeline.h): the fields of
// the source's records read and their names hashed on every thread, the
// stores in line order.
#pragma once

#include <string>

#include "jobs/job_context.h"
#include "jobs/name_store.h"
#include "records/line_list.h"

namespace mobconv {

// Stores the records of `sourcePath` into `result` through `store`, on
// `count` threads, in line order.
void StoreNamesOnThreads(const std::string& sourcePath, const JobContext& context, int count,
                         NameStore& store, TLineList& result);

}  // namespace mobconv
