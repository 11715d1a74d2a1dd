/*
 * Turns a job's events into lines of text that tests can compare. The handlers that record
 * something format their line and pass it to Keep, which stores it beside the calling thread's id.
 * The two waiting events then call onWait, if set, on that same thread, so the handler returns
 * only after the hook does.
 */
#include "tests/support/told_events.h"

#include "jobs/job_counts.h"
#include "records/text_input.h"

namespace mobconv::test {

void ToldEvents::Keep(std::string line) {
    // Both vectors grow together, so threads[i] belongs to told[i].
    told.push_back(std::move(line));
    threads.push_back(std::this_thread::get_id());
}

void ToldEvents::WaitingForFolder(const std::string& folder) {
    Keep("waiting " + folder);
    if (onWait) onWait(folder);
}

void ToldEvents::StillWaitingForFolder() {}

void ToldEvents::FolderWaitOver() {}

void ToldEvents::NoFolderLock(const std::string&, platform::NoLockReason reason,
                              const std::string& systemText) {
    Keep("no lock " + std::to_string(static_cast<int>(reason)) + " " + systemText);
}

void ToldEvents::WaitingForFile(const std::string& path) {
    Keep("file " + path);
    if (onWait) onWait(path);
}

void ToldEvents::InputRead(const EncodingNotice& notice) {
    // The line number and bytes follow only when validAsBoth is set; otherwise the text ends with
    // the encoding's number.
    Keep("input " + notice.path + " " + std::to_string(static_cast<int>(notice.encoding)) +
         (notice.validAsBoth ? " both " + std::to_string(notice.line) + " " + notice.lineBytes
                             : ""));
}

void ToldEvents::NameListCounted(const NameListCounts& counts) {
    Keep("names " + std::to_string(counts.recordsRead) + " " + std::to_string(counts.namesWritten));
}

void ToldEvents::ConvertCounted(const ConvertCounts& counts) {
    Keep("convert " + std::to_string(counts.converted) + " " + std::to_string(counts.notConverted) +
         " " + std::to_string(counts.namesUnused));
}

void ToldEvents::SurveyCounted(const SurveyCounts& counts) {
    std::string line = "survey";
    for (const std::int64_t findings : counts.findings) line += " " + std::to_string(findings);
    Keep(line);
}

}  // namespace mobconv::test
