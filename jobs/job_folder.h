// What every job holds for its whole run: the lock on its program folder,
// from before it reads a file that another job writes there to its last save,
// so that two jobs in one folder run one after the other (where no lock file
// can be made there, the locks of the outputs that it overwrites in place
// hold until its end instead); and, once it holds
// the lock, a folder rid of the temporary files that a killed job left of
// this job's outputs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "records/platform/folder_lock.h"
#include "records/platform/in_place_save.h"

namespace mobconv {

class JobFolder {
  public:
    // `appDir` ends with its separator; `outputs` are the names of the files
    // that the job writes there. The lock's waits are told to `events`.
    JobFolder(const std::string& appDir, std::initializer_list<std::string_view> outputs,
              platform::WaitEvents& events);

  private:
    platform::OutputLocksHeld outputLocks_;
    platform::FolderLock lock_;
};

}  // namespace mobconv
