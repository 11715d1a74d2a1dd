// The system's own calls for the Windows file seam, and the long path form.
#include "records/platform/file_calls_win32.h"

#include "records/platform/wide_text_win32.h"

namespace mobconv::platform {
namespace {

FileCalls& Current() {
    static FileCalls calls = SystemFileCalls();
    return calls;
}

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

FileCalls SystemFileCalls() {
    return FileCalls{
        ::CreateFileW,
        ::ReadFile,
        ::WriteFile,
        ::FlushFileBuffers,
        ::SetEndOfFile,
        ::CloseHandle,
        ::GetFileType,
        ::GetFileInformationByHandle,
        ::GetFileInformationByHandleEx,
        ::GetFileAttributesW,
        ::SetFileAttributesW,
        ::ReplaceFileW,
        ::MoveFileExW,
        ::DeleteFileW,
        ::FindFirstFileW,
        ::FindNextFileW,
        ::FindClose,
        ::GetFullPathNameW,
        ::GetModuleFileNameW,
        ::SetConsoleCtrlHandler,
        ::Sleep,
        ::LockFileEx,
        ::SetFilePointerEx,
        ::GetTempPathW,
    };
}

const FileCalls& Calls() { return Current(); }

FileCalls SetFileCalls(const FileCalls& calls) {
    const FileCalls before = Current();
    Current() = calls;
    return before;
}

std::wstring LongPathForm(std::wstring_view fullPath) {
    if (fullPath.starts_with(kLongPrefix) || fullPath.starts_with(kDevicePrefix)) {
        return std::wstring(fullPath);
    }
    if (fullPath.size() >= 3 && IsDriveLetter(fullPath[0]) && fullPath[1] == L':' &&
        fullPath[2] == L'\\') {
        return std::wstring(kLongPrefix) + std::wstring(fullPath);
    }
    if (fullPath.size() > 2 && fullPath.starts_with(L"\\\\")) {
        return std::wstring(kLongUncPrefix) + std::wstring(fullPath.substr(2));
    }
    return std::wstring(fullPath);
}

// No character takes more UTF-16 units than UTF-8 bytes, and every byte but
// a continuation byte becomes at least one unit: their count is the least
// the path can take.
bool BeyondSystemLength(std::string_view path) {
    if (path.size() <= kLongestSystemPath) return false;
    std::size_t units = 0;
    for (const char c : path) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++units;
    }
    return units > kLongestSystemPath;
}

std::wstring SystemPath(std::string_view path) {
    const std::wstring wide = Widen(path);
    // Already in the long form: the system would not resolve it, nor do we.
    if (wide.starts_with(kLongPrefix)) return wide;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = Calls().getFullPathName(wide.c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (n == 0) return wide;
        if (n < full.size()) {
            full.resize(n);
            return LongPathForm(full);
        }
        full.resize(n);
    }
}

}  // namespace mobconv::platform
