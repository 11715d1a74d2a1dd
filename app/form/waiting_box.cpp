#include "app/form/waiting_box.h"

#include "app/form/form_texts.h"
#include "app/form/title.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"
#include "records/platform/folder_lock.h"

namespace mobconv::form {

WaitingBoxNotices::WaitingBoxNotices(TView& view) {
    platform::FolderLockNotices notices;
    notices.waiting = [&view](const std::string& folder) {
        view.ShowWaiting(ApplicationTitle(),
                         FillTemplate(window_texts::kWaitingForJob, fs::FullPath(folder), ""));
    };
    notices.stillWaiting = [&view] {
        if (view.WaitingGivenUp())
            throw Exception(platform::Utf8ToCp932(window_texts::kGaveUpWaiting));
    };
    notices.waitOver = [&view] { view.HideWaiting(); };
    platform::SetFolderLockNotices(std::move(notices));
}

WaitingBoxNotices::~WaitingBoxNotices() { platform::SetFolderLockNotices({}); }

}  // namespace mobconv::form
