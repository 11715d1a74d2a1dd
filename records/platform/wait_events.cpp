/*
 * Gives each wait event an empty default body, so that a front end overrides just those it wants;
 * NoWaitEvents shares one object that keeps these defaults.
 */
#include "records/platform/wait_events.h"

namespace mobconv::platform {

void WaitEvents::WaitingForFolder(const std::string&) {}
void WaitEvents::StillWaitingForFolder() {}
void WaitEvents::FolderWaitOver() {}
void WaitEvents::NoFolderLock(const std::string&, NoLockReason, const std::string&) {}
void WaitEvents::WaitingForFile(const std::string&) {}

WaitEvents& NoWaitEvents() {
    // Holds no state: every call does nothing.
    class Silent final : public WaitEvents {};
    static Silent silent;
    return silent;
}

}  // namespace mobconv::platform
