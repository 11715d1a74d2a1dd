#include "app/form/waiting_box.h"

#include "app/form/form_texts.h"
#include "app/form/title.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"
#include "records/platform/folder_lock.h"

namespace mobconv::form {

WaitingBoxNotices::WaitingBoxNotices(TView& view) {
    fs::FolderLockNotices notices;
    notices.waiting = [&view](const std::string& folder) {
        view.ShowWaiting(ApplicationTitle(),
                         FillTemplate(window_texts::kWaitingForJob, fs::FullPath(folder), ""));
    };
    notices.stillWaiting = [&view] {
        if (view.WaitingGivenUp()) throw Exception(Utf8ToCp932(window_texts::kGaveUpWaiting));
    };
    notices.waitOver = [&view] { view.HideWaiting(); };
    fs::SetFolderLockNotices(std::move(notices));
}

WaitingBoxNotices::~WaitingBoxNotices() { fs::SetFolderLockNotices({}); }

}  // namespace mobconv::form
