// How many threads a job may use at most on this system: past that count
// the threads are no faster, or slower.
#pragma once

namespace mobconv::platform {

int MostThreadsThatPay();

}  // namespace mobconv::platform
