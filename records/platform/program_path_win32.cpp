#include <windows.h>

#include <string_view>

#include "records/platform/file_calls_win32.h"
#include "records/platform/program_path.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::platform {
namespace {

// A program started by its long form ("\\?\C:\...") is told its path so; the
// path is shown to the user, and the file seam makes the long form again.
std::wstring WithoutLongPrefix(std::wstring path) {
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
    constexpr std::wstring_view kLong = L"\\\\?\\";
    if (path.starts_with(kUnc)) return L"\\\\" + path.substr(kUnc.size());
    if (path.starts_with(kLong)) return path.substr(kLong.size());
    return path;
}

}  // namespace

// The buffer grows until the path fits: a program folder may be longer than
// MAX_PATH where long paths are enabled.
std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = platform::Calls().getModuleFileName(nullptr, path.data(),
                                                            static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result that fills the buffer has been cut short.
        if (n < path.size()) {
            path.resize(n);
            return Narrow(WithoutLongPrefix(std::move(path)));
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace mobconv::platform
