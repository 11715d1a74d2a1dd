// The sink of a job's events: what a job tells its front end while it runs,
// beside its result. The front end that starts a job passes its own sink
// (the command line says these things on stderr, the window shows a waiting
// box and says nothing else), and the records and the platform below them
// tell theirs to the sink that they were handed, never to one of the
// process. Events are told in order on the thread that started the job:
// what the job's threads come upon is handed back to it first
// (jobs/chunk_pipeline.h). A job that succeeded tells its counts last.
#pragma once

#include "records/platform/wait_events.h"

namespace mobconv {

// How an input was read (text_input.h).
struct EncodingNotice;
// What a job read and wrote (jobs/job_counts.h): named here only, so that
// every front end keeps one sink, and defined and filled by the jobs.
struct NameListCounts;
struct ConvertCounts;
struct SurveyCounts;

class JobEvents : public platform::WaitEvents {
  public:
    // An input read whole as EncodingNotice says.
    virtual void InputRead(const EncodingNotice& notice);
    // A job's counts: told once, after the job succeeded and after all its
    // other events; never by a job that failed.
    virtual void NameListCounted(const NameListCounts& counts);
    virtual void ConvertCounted(const ConvertCounts& counts);
    virtual void SurveyCounted(const SurveyCounts& counts);

  protected:
    JobEvents() = default;
    JobEvents(const JobEvents&) = default;
    JobEvents& operator=(const JobEvents&) = default;
    ~JobEvents() = default;
};

// A sink that tells nothing, for a job whose front end wants no events.
JobEvents& NoJobEvents();

}  // namespace mobconv
