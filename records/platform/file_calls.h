// The system calls behind the file seam, as one table that a test may
// replace: every call that records/platform/files_*.cpp and folder_lock_*.cpp
// (and the interrupt cleanup beside them) make to the system goes through the
// table in use, so a test can make any of them fail with the code it chooses, or change the
// file system in the middle of one, on both systems alike. The table's
// members are the system's own calls, and so differ by platform:
// file_calls_posix.h and file_calls_win32.h give them, each with the same
// three functions: Calls() (the table in use), SystemFileCalls() and
// SetFileCalls().
#pragma once
