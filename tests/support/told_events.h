// A sink of a job's events for tests: every event kept as a line of text, in
// the order told, with the thread it was told on; and a hook that a test may
// set to act when a wait is told (give up, let the holder go, tell a parent).
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "records/job_events.h"

namespace mobconv::test {

class ToldEvents final : public JobEvents {
  public:
    void WaitingForFolder(const std::string& folder) override;
    void StillWaitingForFolder() override;
    void FolderWaitOver() override;
    void NoFolderLock(const std::string& folder, platform::NoLockReason reason,
                      const std::string& systemText) override;
    void WaitingForFile(const std::string& path) override;
    void InputRead(const EncodingNotice& notice) override;
    void NameListCounted(const NameListCounts& counts) override;
    void ConvertCounted(const ConvertCounts& counts) override;
    void SurveyCounted(const SurveyCounts& counts) override;

    // "waiting <folder>", "no lock <reason> <system text>", "file <path>",
    // "input <path> <encoding>[ both <line> <bytes>]", "names <read>
    // <written>", "convert <converted> <not converted> <unused>", "survey"
    // and each file's findings; still waiting and the wait's end are not
    // kept.
    std::vector<std::string> told;
    // The threads that told them, one for each line.
    std::vector<std::thread::id> threads;
    // Called on a wait told, after it was kept.
    std::function<void(const std::string& what)> onWait;

  private:
    void Keep(std::string line);
};

}  // namespace mobconv::test
