/*
 * Converts in two calls each way: the first, with no output buffer, gives the size, and the second
 * fills a string of that size. Lengths are passed explicitly, so a NUL inside the text is
 * converted like any other character and no terminator is added.
 */
#include "records/platform/wide_text_win32.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace mobconv::platform {
namespace {

// The Windows calls take an int length, where -1 would mean text that ends at a NUL; a larger size
// must not wrap into that.
int CheckedSize(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long");
    return static_cast<int>(size);
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
    // Windows refuses a length of 0 as an error, so empty text never reaches it.
    if (utf8.empty()) return {};
    const int in = CheckedSize(utf8.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, out.data(), size);
    return out;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int in = CheckedSize(utf16.size());
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace mobconv::platform
