// The window's side of the folder lock: while a handler runs, a job that
// waits for another one in its program folder shows the view's waiting box,
// and the user's giving up there ends the job with a failure of its own
// before it has touched a file. The command line tells the same wait in its
// own words (cli/main.cpp).
#pragma once

#include "app/form/view.h"

namespace mobconv::form {

// Sets the folder lock's notices to the view's waiting box for its lifetime,
// and back to none after.
class WaitingBoxNotices {
  public:
    explicit WaitingBoxNotices(TView& view);
    ~WaitingBoxNotices();
    WaitingBoxNotices(const WaitingBoxNotices&) = delete;
    WaitingBoxNotices& operator=(const WaitingBoxNotices&) = delete;
};

}  // namespace mobconv::form
