// Holds a file open as other programs on Windows do (a scanner, a sync
// client, a spreadsheet), for the tests of what the jobs do meanwhile:
//   file_holder PATH SHARING MILLISECONDS
// SHARING is any of "r", "w" and "d" (reading, writing, deletion shared) or
// "-" for none. Writes "held" to stdout once the file is open, holds it for
// the time given and exits 0; 2 when the file cannot be opened.
#include <windows.h>

#include <cwchar>
#include <string_view>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    DWORD share = 0;
    for (const wchar_t c : std::wstring_view(argv[2])) {
        if (c == L'r') share |= FILE_SHARE_READ;
        if (c == L'w') share |= FILE_SHARE_WRITE;
        if (c == L'd') share |= FILE_SHARE_DELETE;
    }
    const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &written, nullptr);
    ::Sleep(static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    ::CloseHandle(file);
    return 0;
}
