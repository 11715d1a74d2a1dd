// The sink of a job's events: what a job tells its front end while it runs,
// beside its result. The front end that starts a job passes its own sink
// (the command line says these things on stderr, the window shows a waiting
// box and says nothing else), and the records and the platform below them
// tell theirs to the sink that they were handed, never to one of the
// process. Events are told in order on the thread that started the job:
// what the job's threads come upon is handed back to it first
// (jobs/chunk_pipeline.h).
#pragma once

#include "records/platform/wait_events.h"

namespace mobconv {

// How an input was read (text_input.h).
struct EncodingNotice;

class JobEvents : public platform::WaitEvents {
  public:
    // An input read whole as EncodingNotice says.
    virtual void InputRead(const EncodingNotice& notice);

  protected:
    JobEvents() = default;
    JobEvents(const JobEvents&) = default;
    JobEvents& operator=(const JobEvents&) = default;
    ~JobEvents() = default;
};

// A sink that tells nothing, for a job whose front end wants no events.
JobEvents& NoJobEvents();

}  // namespace mobconv
