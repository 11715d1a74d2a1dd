// The name list builder: turns a comma-record file into a name list of
// field 1 = field 2 entries, one per name (letter case ignored).
#pragma once

#include <string>

#include "jobs/job_context.h"
#include "jobs/job_counts.h"
#include "records/line_list.h"

namespace mobconv {

// Reads `sourcePath`, writes the name list to `targetPath`. Throws the
// failures of the line list (EFOpenError, EStringListError for a record of
// fewer than 3 fields, EFCreateError, EWriteError); nothing is written then.
// A step of a job: tells no counts.
void BuildNameList(const std::string& sourcePath, const std::string& targetPath,
                   const JobContext& context = {});
// The same, giving the list it saved, for a job that reads the file again.
TLineList BuildAndKeepNameList(const std::string& sourcePath, const std::string& targetPath,
                               const JobContext& context = {});

// The "リストの作成" job: writes appDir + "mob_jp.txt" and returns the closing
// message (code page 932). `appDir` ends with its separator. Tells its
// NameListCounts to the context's sink once the list is saved.
std::string MakeNameList(const std::string& sourcePath, const std::string& appDir,
                         const JobContext& context = {});

// First step of the survey: writes the check list appDir + "mob_jp_chk.txt"
// from the stat database. No closing message.
void MakeCheckList(const std::string& statDbPath, const std::string& appDir,
                   const JobContext& context = {});

}  // namespace mobconv
