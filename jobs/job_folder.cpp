#include "jobs/job_folder.h"

#include "records/file_system.h"

namespace mobconv {

JobFolder::JobFolder(const std::string& appDir, std::initializer_list<std::string_view> outputs,
                     platform::WaitEvents& events)
    : lock_(appDir, events) {
    // Without the lock another job may be writing them just now.
    if (!lock_.Held()) return;
    for (const std::string_view name : outputs) fs::RemoveStaleTemporaries(appDir, name);
}

}  // namespace mobconv
