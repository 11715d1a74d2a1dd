// Running mobconv-cli.exe as a child process on Windows. The file-size limit
// of RunOptions is Linux's, and of its locale only the language is taken;
// the child here runs in the system's code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string_view>
#include <thread>

#include "records/file_system.h"
#include "records/platform/wide_text_win32.h"
#include "tests/cli/program.h"

namespace mobconv::test {
namespace {

// One argument as the C runtime of the child splits its command line again:
// quoted, with the backslashes before a quote doubled.
void AppendQuoted(std::wstring& line, std::wstring_view arg) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// Everything a pipe gives until the child closes its end.
void Drain(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD n = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) into.append(buffer, n);
}

// Console output as the terminal would show it, for the comparisons that
// both platforms share.
std::string AsShown(const std::string& raw) {
    UINT codePage = ::GetConsoleOutputCP();
    if (codePage == 0) codePage = ::GetACP();
    std::wstring wide(raw.size(), L'\0');
    const int n = ::MultiByteToWideChar(codePage, 0, raw.data(), static_cast<int>(raw.size()),
                                        wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::string shown = platform::Narrow(wide);
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') continue;
        out += shown[i];
    }
    return out;
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

bool MakePipe(Pipe& pipe) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!::CreatePipe(&pipe.read, &pipe.write, &inherit, 0)) return false;
    // Only the child's end is inherited.
    return ::SetHandleInformation(pipe.read, HANDLE_FLAG_INHERIT, 0) != 0;
}

}  // namespace

RunResult RunCli(const std::vector<std::string>& args, const std::string& cwd,
                 const RunOptions& options) {
    const std::wstring program = platform::Widen(fs::FullPath(MOBCONV_CLI_PATH));
    std::wstring line;
    AppendQuoted(line, program);
    for (const std::string& arg : args) {
        line += L' ';
        AppendQuoted(line, platform::Widen(arg));
    }
    Pipe out;
    Pipe err;
    if (!MakePipe(out) || !MakePipe(err)) {
        ADD_FAILURE() << "CreatePipe: " << ::GetLastError();
        return {};
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    // The child inherits this process's environment.
    const bool japanese = options.locale.starts_with("ja");
    ::SetEnvironmentVariableW(L"MOBCONV_LANG", japanese ? nullptr : L"en");
    PROCESS_INFORMATION process{};
    const std::wstring folder = platform::Widen(cwd);
    const bool started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, folder.c_str(), &startup, &process) != 0;
    const DWORD startError = ::GetLastError();
    ::CloseHandle(out.write);
    ::CloseHandle(err.write);
    RunResult result;
    if (started) {
        std::thread errReader([&] { Drain(err.read, result.rawErr); });
        Drain(out.read, result.rawOut);
        errReader.join();
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        result.status = static_cast<int>(status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "CreateProcessW: " << startError;
    }
    ::CloseHandle(out.read);
    ::CloseHandle(err.read);
    result.out = AsShown(result.rawOut);
    result.err = AsShown(result.rawErr);
    return result;
}

}  // namespace mobconv::test
