// The command line's sink of a job's events: each said once on stderr, in
// the command line's words, and the job's counts kept as its summary line.
// The window says only that it waits for another job
// (app/form/waiting_box.h).
#pragma once

#include <set>
#include <string>

#include "records/job_events.h"

namespace mobconv::cli {

class StderrEvents final : public JobEvents {
  public:
    // A job that waits for another one in its folder, or that finds no lock
    // there, says so once.
    void WaitingForFolder(const std::string& folder) override;
    void NoFolderLock(const std::string& folder, platform::NoLockReason reason,
                      const std::string& systemText) override;
    // A file that another program holds for a moment is waited for
    // (Windows): said once per job.
    void WaitingForFile(const std::string& path) override;
    // Each input read as UTF-8 or UTF-16, or valid as both UTF-8 and code
    // page 932, told once, after it was read whole.
    void InputRead(const EncodingNotice& notice) override;
    // The counts of a job that succeeded, kept as the summary line that
    // follows it.
    void NameListCounted(const NameListCounts& counts) override;
    void ConvertCounted(const ConvertCounts& counts) override;
    void SurveyCounted(const SurveyCounts& counts) override;

    // The summary line (UTF-8, without the program's prefix) of the counts
    // told; empty before then.
    const std::string& Summary() const { return summary_; }

  private:
    std::string summary_;
    std::set<std::string> toldInputs_;
    bool toldFileWait_ = false;
};

}  // namespace mobconv::cli
