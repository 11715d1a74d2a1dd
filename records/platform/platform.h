// Every place where the program meets its platform. Each seam is a header
// here with one file for POSIX (name_posix.cpp) and one for Windows
// (name_win32.cpp), chosen once in records/platform/CMakeLists.txt; no other
// file asks which platform it is built for. Paths are UTF-8 text on both (on POSIX any
// bytes but NUL), converted to UTF-16 only inside the Windows files.
#pragma once

#include "records/platform/cp932.h"              // the codec: code page 932 and UTF-8
#include "records/platform/entry.h"              // main or wmain, the arguments as UTF-8
#include "records/platform/file_calls.h"         // the file seam's system calls, as one table
#include "records/platform/files.h"              // reading and replacing files on disk
#include "records/platform/folder_lock.h"        // one job at a time in a folder
#include "records/platform/in_place_save.h"      // an output overwritten where no file may be made
#include "records/platform/interrupt_cleanup.h"  // temporary files removed on Ctrl+C
#include "records/platform/long_byte_search.h"   // the C library's long-pattern search
#include "records/platform/memory_block.h"       // large zeroed memory from the system
#include "records/platform/process.h"            // what a program sets up first
#include "records/platform/program_path.h"       // the running executable's path
#include "records/platform/separators.h"         // the folder part of a path
#include "records/platform/system_error.h"       // the system's failures and their texts
#include "records/platform/terminal.h"           // the terminal's code set and its writer
#include "records/platform/threads.h"            // how many threads pay
#include "records/platform/user_folders.h"       // whose a program's folder is, and the user's own
#include "records/platform/user_language.h"      // Japanese or English for the user
