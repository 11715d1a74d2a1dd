// The Windows wrappers of the faulty file calls: each asks the faults first
// and fails as the system would, with the last error set.
#include <windows.h>

#include "records/platform/file_calls_win32.h"
#include "records/platform/wide_text_win32.h"
#include "tests/support/file_call_faults.h"

namespace mobconv::test::calls_detail {
namespace {

// The table that was in use before the wrappers, which they call when no fault fires.
platform::FileCalls saved;

const platform::FileCalls& Real() { return saved; }

// The last error is set immediately before the return, so that the caller's GetLastError reads the
// fault's code.
template <typename Result>
Result Fail(long code, Result failure) {
    ::SetLastError(static_cast<DWORD>(code));
    return failure;
}

// UTF-8, without the long form's prefix, so that tests match names simply.
std::string Text(LPCWSTR path) {
    // An optional path that was left out, such as the backup name of a replace, becomes an empty
    // string.
    if (path == nullptr) return {};
    std::wstring_view wide(path);
    // Tested before the shorter prefix, which such a path also starts with. The 8 characters
    // dropped are replaced by two backslashes, so \\?\UNC\host\share\a.txt becomes
    // \\host\share\a.txt.
    if (wide.starts_with(L"\\\\?\\UNC\\")) return "\\\\" + platform::Narrow(wide.substr(8));
    if (wide.starts_with(L"\\\\?\\")) wide.remove_prefix(4);
    return platform::Narrow(wide);
}

// The handle's value as an integer, the key type that the path table shares with POSIX
// descriptors.
long long Key(HANDLE handle) { return reinterpret_cast<long long>(handle); }

platform::FileCalls Wrappers() {
    // Members that are not replaced below keep their real calls.
    platform::FileCalls calls = saved;
    calls.createFile = [](LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE model) -> HANDLE {
        const std::string text = Text(path);
        // The failure value is INVALID_HANDLE_VALUE and not null, as with the real CreateFileW.
        if (const long code = Before("createFile", text)) return Fail(code, INVALID_HANDLE_VALUE);
        const HANDLE handle =
            Real().createFile(path, access, share, security, disposition, flags, model);
        // Only a valid handle is recorded; the calls below that take a handle get their path from
        // this entry.
        if (handle != INVALID_HANDLE_VALUE) Opened(Key(handle), text);
        return handle;
    };
    calls.readFile = [](HANDLE file, LPVOID into, DWORD size, LPDWORD got,
                        LPOVERLAPPED at) -> BOOL {
        if (const long code = Before("readFile", PathOf(Key(file)))) return Fail(code, FALSE);
        return Real().readFile(file, into, size, got, at);
    };
    calls.writeFile = [](HANDLE file, LPCVOID from, DWORD size, LPDWORD done,
                         LPOVERLAPPED at) -> BOOL {
        if (const long code = Before("writeFile", PathOf(Key(file)))) {
            // For kWriteNothing the call succeeds with a written count of 0 and leaves the last
            // error alone. `done` must point to a count here, as it is written through.
            if (code != kWriteNothing) return Fail(code, FALSE);
            *done = 0;
            return TRUE;
        }
        return Real().writeFile(file, from, size, done, at);
    };
    calls.flushFileBuffers = [](HANDLE file) -> BOOL {
        if (const long code = Before("flushFileBuffers", PathOf(Key(file)))) {
            return Fail(code, FALSE);
        }
        return Real().flushFileBuffers(file);
    };
    calls.setEndOfFile = [](HANDLE file) -> BOOL {
        if (const long code = Before("setEndOfFile", PathOf(Key(file)))) return Fail(code, FALSE);
        return Real().setEndOfFile(file);
    };
    calls.closeHandle = [](HANDLE file) -> BOOL {
        // Read first, because Closed removes the entry and the fault still has to be matched by
        // path.
        const std::string path = PathOf(Key(file));
        // Removed before the real close, since the system may hand the same value to another
        // thread's new handle right afterwards.
        Closed(Key(file));
        if (const long code = Before("closeHandle", path)) {
            // Closed for real even though a failure is reported, so that the file does not stay
            // open; Fail then sets the last error over whatever this call left.
            Real().closeHandle(file);
            return Fail(code, FALSE);
        }
        return Real().closeHandle(file);
    };
    calls.getFileAttributes = [](LPCWSTR path) -> DWORD {
        if (const long code = Before("getFileAttributes", Text(path))) {
            return Fail(code, INVALID_FILE_ATTRIBUTES);
        }
        return Real().getFileAttributes(path);
    };
    calls.replaceFile = [](LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                           LPVOID a, LPVOID b) -> BOOL {
        // Matched by the replaced file, which is the output's name. An effect gets the replaced
        // file, the replacement and the backup, in that order.
        if (const long code = Before("replaceFile", Text(replaced),
                                     {Text(replaced), Text(replacement), Text(backup)})) {
            return Fail(code, FALSE);
        }
        return Real().replaceFile(replaced, replacement, backup, flags, a, b);
    };
    calls.moveFileEx = [](LPCWSTR from, LPCWSTR to, DWORD flags) -> BOOL {
        // Here the paths go source first and target second, unlike replaceFile above, so an effect
        // has to know which call it serves.
        if (const long code = Before("moveFileEx", Text(to), {Text(from), Text(to)})) {
            return Fail(code, FALSE);
        }
        return Real().moveFileEx(from, to, flags);
    };
    calls.deleteFile = [](LPCWSTR path) -> BOOL {
        if (const long code = Before("deleteFile", Text(path))) return Fail(code, FALSE);
        return Real().deleteFile(path);
    };
    calls.setConsoleCtrlHandler = [](PHANDLER_ROUTINE handler, BOOL add) -> BOOL {
        // Adding keeps the handler and removing clears it. Nothing goes through Before, so this
        // call is neither counted nor open to faults.
        KeepConsoleHandler(add ? handler : nullptr);
        return TRUE;
    };
    calls.lockFileEx = [](HANDLE file, DWORD flags, DWORD reserved, DWORD low, DWORD high,
                          LPOVERLAPPED at) -> BOOL {
        // A fault reports the lock as refused without trying it, so no second process is needed to
        // hold the file.
        if (const long code = Before("lockFileEx", PathOf(Key(file)))) return Fail(code, FALSE);
        return Real().lockFileEx(file, flags, reserved, low, high, at);
    };
    calls.setFilePointerEx = [](HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER position,
                                DWORD method) -> BOOL {
        if (const long code = Before("setFilePointerEx", PathOf(Key(file)))) {
            return Fail(code, FALSE);
        }
        return Real().setFilePointerEx(file, distance, position, method);
    };
    calls.sleep = [](DWORD ms) {
        // The code is ignored because a sleep has no failure to report; the call is still observed
        // and counted.
        Before("sleep", {});
        AddWait(ms);
    };
    return calls;
}

}  // namespace

void InstallWrappers() {
    // Saved first, because Wrappers() starts from this copy and its functions call through it.
    saved = platform::Calls();
    platform::SetFileCalls(Wrappers());
}

// Puts back the table that was saved, which need not be the system's own if another one had been
// set before.
void RestoreCalls() { platform::SetFileCalls(saved); }

}  // namespace mobconv::test::calls_detail
