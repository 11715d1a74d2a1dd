// The terminal on Windows: a console gets UTF-16 through WriteConsoleW, so
// that it shows every character whatever its code page; a pipe or a file gets
// the console's output code page (932 on Japanese Windows) with CR LF.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "records/platform/cp932.h"
#include "records/platform/terminal.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::platform {
namespace {

constexpr UINT kCp932 = 932;

UINT CodePageOf(const std::string& codeset) {
    if (codeset == "UTF-8") return CP_UTF8;
    if (codeset.starts_with("CP"))
        return static_cast<UINT>(std::strtoul(codeset.c_str() + 2, nullptr, 10));
    return CP_ACP;
}

void WriteAll(HANDLE handle, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (!::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                         nullptr) ||
            n == 0) {
            return;  // nowhere left to tell
        }
        done += n;
    }
}

}  // namespace

// cmd takes these literally; a double quote, which no file name holds, keeps
// the rest together (though cmd still expands "%NAME%" inside it).
std::string ShellWord(std::string_view path) {
    constexpr std::string_view kSafe =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./\\+:,=@~'$";
    const bool safe = !path.empty() && std::all_of(path.begin(), path.end(), [&](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || kSafe.find(c) != std::string_view::npos;
    });
    if (safe) return std::string(path);
    return "\"" + std::string(path) + "\"";
}

std::string ShownPath(std::string_view path) { return std::string(path); }

bool QuoteRanOn(std::string_view argument) { return argument.find('"') != std::string_view::npos; }

// The console's output code page, or without a console the ANSI code page,
// as "CP932".
std::string TerminalCodeset() {
    UINT codePage = ::GetConsoleOutputCP();
    if (codePage == 0) codePage = ::GetACP();
    return "CP" + std::to_string(codePage);
}

std::string InCodePage(const std::string& utf8, UINT codePage, DWORD flags = 0);

std::string ForTerminal(std::string_view cp932, const std::string& codeset) {
    const UINT codePage = CodePageOf(codeset);
    // The core's own bytes, unchanged: decoding and encoding again could
    // change a character that code page 932 holds twice.
    if (codePage == kCp932) return std::string(cp932);
    return InCodePage(Cp932ToUtf8(cp932), codePage);
}

namespace {

// A character beyond the BMP that the code page lacks as one "?", as any
// other: converted with the rest, each half of its pair may give one.
std::wstring OneMarkPerCharacter(const std::wstring& wide, UINT codePage) {
    std::wstring out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const bool pair = wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size() &&
                          wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000;
        if (!pair) {
            out += wide[i];
            continue;
        }
        char bytes[8];
        BOOL lacked = FALSE;
        const int size = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &wide[i], 2, bytes,
                                               sizeof bytes, "?", &lacked);
        // A code page that cannot tell (size 0) converts the pair with the rest.
        if (size > 0 && lacked) {
            out += L'?';
        } else {
            out.append(wide, i, 2);
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string InCodePage(const std::string& utf8, UINT codePage, DWORD flags) {
    if (codePage == CP_UTF8) return utf8;
    const std::wstring wide = OneMarkPerCharacter(Widen(utf8), codePage);
    if (wide.empty()) return {};
    const int size = ::WideCharToMultiByte(codePage, flags, wide.data(),
                                           static_cast<int>(wide.size()), nullptr, 0, "?", nullptr);
    if (size <= 0) return utf8;  // a code page the system lacks: best effort
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), out.data(),
                          size, "?", nullptr);
    return out;
}

void WriteLine(std::FILE* stream, std::string_view cp932) {
    std::fflush(stream);
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring text = Widen(Cp932ToUtf8(cp932)) + L"\r\n";
        DWORD written = 0;
        ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    WriteAll(handle, ForTerminal(cp932, TerminalCodeset()) + "\r\n");
}

void WriteUtf8Line(std::FILE* stream, std::string_view utf8) {
    std::fflush(stream);
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring text = Widen(std::string(utf8)) + L"\r\n";
        DWORD written = 0;
        ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // "?" for a character that the code page lacks, not a look-alike (é as e).
    WriteAll(handle,
             InCodePage(std::string(utf8), CodePageOf(TerminalCodeset()), WC_NO_BEST_FIT_CHARS) +
                 "\r\n");
}

}  // namespace mobconv::platform
