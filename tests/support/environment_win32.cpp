/*
 * Swaps the process's TMP variable, converting between UTF-8 and wide text, and returns the former
 * value.
 */
#include <windows.h>

#include "records/platform/wide_text_win32.h"
#include "tests/support/platform.h"

namespace mobconv::test {

std::string SetTemporaryFolder(const std::string& folder) {
    std::wstring before(32768, L'\0');
    const DWORD n =
        ::GetEnvironmentVariableW(L"TMP", before.data(), static_cast<DWORD>(before.size()));
    // On success n is the length without the terminator. An unset variable gives 0 and a value
    // that does not fit gives the size needed, so both end as an empty string.
    before.resize(n < before.size() ? n : 0);
    ::SetEnvironmentVariableW(L"TMP", folder.empty() ? nullptr : platform::Widen(folder).c_str());
    return platform::Narrow(before);
}

}  // namespace mobconv::test
