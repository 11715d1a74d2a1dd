#include "records/platform/threads.h"

namespace mobconv::platform {

// Measured at a million records on 15 processors: every job as fast at 4
// threads as at 6, 8 or 15 (the steps in line order, the one reader and the
// disk are then the limit).
int MostThreadsThatPay() { return 4; }

}  // namespace mobconv::platform
