// The window's sink of a job's events: a job that waits for another one in
// its program folder shows the view's waiting box, and the user's giving up
// there ends the job with a failure of its own before it has touched a file.
// Nothing else is told: the window reads inputs as they are without a word.
// The command line tells the same wait in its own words
// (cli/stderr_events.h).
#pragma once

#include "app/form/view.h"
#include "records/job_events.h"

namespace mobconv::form {

class WaitingBoxEvents final : public JobEvents {
  public:
    explicit WaitingBoxEvents(TView& view) : view_(view) {}

    void WaitingForFolder(const std::string& folder) override;
    void StillWaitingForFolder() override;
    void FolderWaitOver() override;

  private:
    TView& view_;
};

}  // namespace mobconv::form
