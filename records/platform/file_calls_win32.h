// The Windows table of the file seam's system calls (file_calls.h says why),
// and the form in which the seam hands paths to them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "records/platform/file_calls.h"

namespace mobconv::platform {

struct FileCalls {
    HANDLE(WINAPI* createFile)
    (LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
     DWORD flags, HANDLE model);
    BOOL(WINAPI* readFile)(HANDLE file, LPVOID into, DWORD size, LPDWORD got, LPOVERLAPPED at);
    BOOL(WINAPI* writeFile)
    (HANDLE file, LPCVOID from, DWORD size, LPDWORD done, LPOVERLAPPED at);
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
    BOOL(WINAPI* setEndOfFile)(HANDLE file);
    BOOL(WINAPI* closeHandle)(HANDLE file);
    DWORD(WINAPI* getFileType)(HANDLE file);
    BOOL(WINAPI* getFileInformationByHandle)(HANDLE file, LPBY_HANDLE_FILE_INFORMATION into);
    BOOL(WINAPI* getFileInformationByHandleEx)
    (HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID into, DWORD size);
    DWORD(WINAPI* getFileAttributes)(LPCWSTR path);
    BOOL(WINAPI* setFileAttributes)(LPCWSTR path, DWORD attributes);
    BOOL(WINAPI* replaceFile)
    (LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID, LPVOID);
    BOOL(WINAPI* moveFileEx)(LPCWSTR from, LPCWSTR to, DWORD flags);
    BOOL(WINAPI* deleteFile)(LPCWSTR path);
    HANDLE(WINAPI* findFirstFile)(LPCWSTR pattern, LPWIN32_FIND_DATAW into);
    BOOL(WINAPI* findNextFile)(HANDLE entries, LPWIN32_FIND_DATAW into);
    BOOL(WINAPI* findClose)(HANDLE entries);
    DWORD(WINAPI* getFullPathName)(LPCWSTR path, DWORD size, LPWSTR into, LPWSTR* name);
    DWORD(WINAPI* getModuleFileName)(HMODULE module, LPWSTR into, DWORD size);
    BOOL(WINAPI* setConsoleCtrlHandler)(PHANDLER_ROUTINE handler, BOOL add);
    void(WINAPI* sleep)(DWORD milliseconds);
    BOOL(WINAPI* lockFileEx)
    (HANDLE file, DWORD flags, DWORD reserved, DWORD sizeLow, DWORD sizeHigh, LPOVERLAPPED at);
    BOOL(WINAPI* setFilePointerEx)
    (HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method);
    DWORD(WINAPI* getTempPath)(DWORD size, LPWSTR into);
};

// The table in use: the system's own unless a test set another.
const FileCalls& Calls();
// The system's own calls.
FileCalls SystemFileCalls();
// For tests: the calls from now on; gives the table that was in use.
FileCalls SetFileCalls(const FileCalls& calls);

// A full path in the form that lifts the system's MAX_PATH limit: "\\?\C:\..."
// for a drive path, "\\?\UNC\server\share\..." for a network one. The system
// takes such a path as it is, without resolving "/", "." or "..", so
// `fullPath` must come from GetFullPathNameW; a path already in that form,
// and a device path ("\\.\NUL"), stay as they are.
std::wstring LongPathForm(std::wstring_view fullPath);
// The most UTF-16 units of a path that the system takes in any form: a longer
// path names no file, and GetFullPathNameW and CreateFileW refuse it
// (ERROR_FILENAME_EXCED_RANGE; wine is kinder and makes it full).
inline constexpr std::size_t kLongestSystemPath = 32767;
// Whether the UTF-8 `path` is longer than that, told without converting it:
// a path of megabytes pasted into a field is refused at once.
bool BeyondSystemLength(std::string_view path);
// The UTF-8 path made full by GetFullPathNameW (through the table) and put in
// the long form; as it is when the system cannot make it full.
std::wstring SystemPath(std::string_view path);

}  // namespace mobconv::platform
