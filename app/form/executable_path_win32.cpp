/*
 * Finds the running program's path on Windows, growing a UTF-16 buffer until the name fits and
 * then converting it to UTF-8.
 */
#include <windows.h>

#include <string>

#include "app/form/executable_path.h"
#include "records/errors.h"
#include "records/file_system.h"

namespace mobconv::form {

namespace {

std::string Utf8FromWide(const std::wstring& wide) {
    // The first call has no output buffer and only measures. The length is passed explicitly, so
    // no terminator is counted or written.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                          nullptr, nullptr);
    return utf8;
}

}  // namespace

std::string ExecutablePath() {
    // A long path does not fit MAX_PATH: grow until the name is not cut.
    for (DWORD size = MAX_PATH;; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0)
            throw EFOpenError(
                FileOpenMessage("", fs::SystemErrorText(static_cast<int>(::GetLastError()))));
        // A cut name returns the full buffer size, while a whole one returns its length without
        // the terminator, so only a smaller value proves the name complete.
        if (length < size) {
            path.resize(length);
            return Utf8FromWide(path);
        }
    }
}

}  // namespace mobconv::form
