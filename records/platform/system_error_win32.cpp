// Windows system errors: GetLastError() codes and FormatMessageW.
#include <windows.h>

#include "records/platform/cp932.h"
#include "records/platform/system_error.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::platform {

SystemError SystemError::Last() { return OfCode(static_cast<long>(::GetLastError())); }
SystemError SystemError::AccessDenied() { return OfCode(ERROR_ACCESS_DENIED); }
SystemError SystemError::OutOfMemory() { return OfCode(ERROR_NOT_ENOUGH_MEMORY); }
SystemError SystemError::FileTooLarge() { return OfCode(ERROR_FILE_TOO_LARGE); }

std::string SystemErrorText(long code) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0 || text == nullptr) return "Error " + std::to_string(code);
    const std::string utf8 = Narrow(std::wstring_view(text, n));
    ::LocalFree(text);
    return Utf8ToCp932(utf8);
}

}  // namespace mobconv::platform
