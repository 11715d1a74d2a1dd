#include <windows.h>

#include "records/platform/program_path.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv {

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result that fills the buffer has been cut short.
        if (n < path.size()) {
            path.resize(n);
            return win32::Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace mobconv
