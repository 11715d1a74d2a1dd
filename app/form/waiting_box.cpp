/*
 * Turns a job's wait into calls on the view's waiting box.
 */
#include "app/form/waiting_box.h"

#include "app/form/form_texts.h"
#include "app/form/title.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"

namespace mobconv::form {

void WaitingBoxEvents::WaitingForFolder(const std::string& folder) {
    view_.ShowWaiting(ApplicationTitle(),
                      FillTemplate(window_texts::kWaitingForJob, fs::FullPath(folder), ""));
}

void WaitingBoxEvents::StillWaitingForFolder() {
    // The exception unwinds through the job that is asking, which is how giving up ends the wait;
    // otherwise the job simply goes on waiting.
    if (view_.WaitingGivenUp())
        throw Exception(platform::Utf8ToCp932(window_texts::kGaveUpWaiting));
}

void WaitingBoxEvents::FolderWaitOver() { view_.HideWaiting(); }

}  // namespace mobconv::form
