/*
 * Turns a job's events into stderr lines as they arrive, and its counts into a summary that is
 * stored, not written, until the caller asks for it. Waits for a file and notices about inputs are
 * filtered by members that remember what was told; the two folder events keep no such record and
 * write at every call.
 */
#include "cli/stderr_events.h"

#include "cli/cli_texts.h"
#include "cli/folders.h"
#include "cli/language.h"
#include "cli/messages.h"
#include "cli/summary.h"
#include "records/errors.h"
#include "records/platform/cp932.h"
#include "records/platform/terminal.h"

namespace mobconv::cli {

void StderrEvents::WaitingForFolder(const std::string& folder) {
    WriteDiagnostic(std::string(Say(texts::kWaitingBefore)) +
                    platform::ShownPath(ShownFolder(folder)) +
                    std::string(Say(texts::kWaitingAfter)));
}

void StderrEvents::NoFolderLock(const std::string& folder, platform::NoLockReason reason,
                                const std::string& systemText) {
    using Reason = platform::NoLockReason;
    // These reasons have a full sentence of their own, and `systemText` is ignored for them; any
    // other reason leaves null and falls through to the message that ends with the system's text.
    const texts::Text* plain = reason == Reason::kSymbolicLink    ? &texts::kNoLockSymbolicLink
                               : reason == Reason::kCannotNarrow  ? &texts::kNoLockCannotNarrow
                               : reason == Reason::kCannotReplace ? &texts::kNoLockCannotReplace
                               : reason == Reason::kKeptChanging  ? &texts::kNoLockKeptChanging
                                                                  : nullptr;
    if (plain != nullptr) {
        WriteDiagnostic(Say(*plain, {platform::ShownPath(ShownFolder(folder))}));
        return;
    }
    // Only our own words and the folder are converted here: `systemText` is appended as it is, so
    // it has to be in code page 932 already.
    WriteCp932Diagnostic(platform::Utf8ToCp932(std::string(Say(texts::kNoLockBefore)) +
                                               ShownFolder(folder) +
                                               std::string(Say(texts::kNoLockAfter))) +
                         TrimSystemText(systemText));
}

void StderrEvents::WaitingForFile(const std::string& path) {
    // One flag for all files: after the first wait, a wait for a different file is silent too.
    if (toldFileWait_) return;
    toldFileWait_ = true;
    WriteDiagnostic(Say(texts::kWaitingForFile, {PathInMessage(path, true)}));
}

void StderrEvents::InputRead(const EncodingNotice& notice) {
    // The insertion fails for a path already in the set. Paths are compared as spelled, so two
    // spellings of one file are told twice.
    if (!toldInputs_.insert(notice.path).second) return;
    WriteUtf8Diagnostic(EncodingNoticeText(notice));
}

void StderrEvents::NameListCounted(const NameListCounts& counts) {
    summary_ = NamesSummary(counts);
}

void StderrEvents::ConvertCounted(const ConvertCounts& counts) {
    summary_ = ConvertSummary(counts);
}

void StderrEvents::SurveyCounted(const SurveyCounts& counts) { summary_ = SurveySummary(counts); }

}  // namespace mobconv::cli
