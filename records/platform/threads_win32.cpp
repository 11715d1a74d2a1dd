#include "records/platform/threads.h"

namespace mobconv::platform {

// Measured under wine at a million records on 15 processors: every job
// fastest at 3 threads or as fast there as at 4, names and the survey slower
// again from 4 and every job from 6 (a thread that waits for another and the
// one that wakes it both go through the system), names at 4 no faster than
// on one thread.
int MostThreadsThatPay() { return 3; }

}  // namespace mobconv::platform
