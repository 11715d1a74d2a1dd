/*
 * Ignores SIGXFSZ, so that an oversized write fails with EFBIG.
 */
#include <csignal>

#include "records/platform/process.h"

namespace mobconv::platform {

void SetUpProcess() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace mobconv::platform
