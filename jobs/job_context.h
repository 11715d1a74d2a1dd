// What every job is handed by the front end that starts it, as its last
// parameter, beside its paths and options: how many threads it may use, and
// the sink that it tells its events to (records/job_events.h). Two jobs in
// one process each tell their own front end.
#pragma once

#include "jobs/job_threads.h"
#include "records/job_events.h"

namespace mobconv {

struct JobContext {
    // The threads of the job's own choice, and no events told.
    JobContext() = default;
    // Threads as asked; events told to `events`, which outlives the job.
    JobContext(JobThreads chosen, JobEvents& sink = NoJobEvents())
        : threads(chosen), events(&sink) {}
    explicit JobContext(JobEvents& sink) : events(&sink) {}

    JobEvents& Events() const { return *events; }

    JobThreads threads;
    JobEvents* events = &NoJobEvents();
};

}  // namespace mobconv
