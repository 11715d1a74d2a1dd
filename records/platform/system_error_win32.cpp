// Windows system errors: GetLastError() codes and FormatMessageW.
#include <windows.h>

#include "records/platform/cp932.h"
#include "records/platform/system_error.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::platform {

// Call it right after the failed call: a later system call on this thread may replace the code. A
// code above 0x7FFFFFFF turns negative in the 32-bit long, and the cast back to DWORD in
// MessageText restores it.
SystemError SystemError::Last() { return OfCode(static_cast<long>(::GetLastError())); }
SystemError SystemError::AccessDenied() { return OfCode(ERROR_ACCESS_DENIED); }
SystemError SystemError::OutOfMemory() { return OfCode(ERROR_NOT_ENOUGH_MEMORY); }
SystemError SystemError::FileTooLarge() { return OfCode(ERROR_FILE_TOO_LARGE); }

namespace {

// The system's message table's text for `code` in `language` (0: the
// thread's own choice), UTF-8; empty when the table has none in it.
std::string MessageText(long code, DWORD language) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores its own buffer's address in `text`, hence the cast of
    // &text and the size 0. IGNORE_INSERTS leaves marks such as %1 in the text, as no arguments
    // are passed for them.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0 || text == nullptr) return {};
    // Copied before LocalFree releases the buffer; n counts the characters without the closing
    // NUL.
    std::string utf8 = Narrow(std::wstring_view(text, n));
    ::LocalFree(text);
    return utf8;
}

}  // namespace

std::string SystemErrorText(long code) {
    const std::string utf8 = MessageText(code, 0);
    // Plain ASCII, the same bytes in code page 932, so it needs no conversion: code 99999 without
    // a text gives "Error 99999".
    if (utf8.empty()) return "Error " + std::to_string(code);
    return Utf8ToCp932(utf8);
}

CommonFailure CommonFailureOf(long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            return CommonFailure::kFileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
            return CommonFailure::kPathNotFound;
        // Windows also reports this when a folder is opened as a file, so kIsFolder is never
        // returned here.
        case ERROR_ACCESS_DENIED:
            return CommonFailure::kAccessDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        // A file that some process has mapped into memory cannot be truncated, so it counts as in
        // use.
        case ERROR_USER_MAPPED_FILE:
            return CommonFailure::kInUse;
        case ERROR_DIRECTORY:
            return CommonFailure::kNotFolder;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return CommonFailure::kDiskFull;
        case ERROR_WRITE_PROTECT:
            return CommonFailure::kReadOnlyDisk;
        case ERROR_FILE_TOO_LARGE:
            return CommonFailure::kFileTooLarge;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return CommonFailure::kOutOfMemory;
        case ERROR_FILENAME_EXCED_RANGE:
            return CommonFailure::kNameTooLong;
        case ERROR_INVALID_NAME:
            return CommonFailure::kBadName;
        case ERROR_TOO_MANY_OPEN_FILES:
            return CommonFailure::kTooManyOpen;
        case ERROR_CRC:
        case ERROR_IO_DEVICE:
            return CommonFailure::kDeviceError;
        default:
            return CommonFailure::kOther;
    }
}

// A Japanese Windows may have no English message table: then empty, and
// the caller words the common codes itself.
std::string SystemErrorTextInEnglish(long code) {
    return MessageText(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
}

// A language named outright has no fallback to another one, so no comparison with the English text
// is needed, unlike on POSIX.
std::string SystemErrorTextInJapanese(long code) {
    return MessageText(code, MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN));
}

}  // namespace mobconv::platform
