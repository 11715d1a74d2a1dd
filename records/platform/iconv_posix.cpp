/*
 * Converts text through one iconv descriptor, putting in a replacement wherever iconv stops at
 * input it cannot convert. Run() works in rounds of one stack buffer and holds the mutex
 * throughout, since each call can move the descriptor's shift state. When iconv_open failed,
 * AsciiOnly() answers instead, without the lock.
 */
#include "records/platform/iconv_posix.h"

#include <cerrno>

#include "records/text/code_page.h"
#include "records/text/utf8_unit.h"

namespace mobconv::platform {
namespace {

std::string AsciiOnly(std::string_view input, bool utf8Input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size();) {
        const auto c = static_cast<unsigned char>(input[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += '?';
        if (utf8Input) {
            i += text::Utf8UnitLength(input.substr(i));
        } else {
            i += text::CharLength(input, i);
        }
    }
    return out;
}

}  // namespace

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
    if (Opened()) iconv_close(cd_);
}

std::string IconvConverter::Run(std::string_view input, std::string_view replacement,
                                bool utf8Input) {
    if (!Opened()) return AsciiOnly(input, utf8Input);
    // The descriptor is shared by the whole process and keeps its state.
    const std::lock_guard<std::mutex> hold(mutex_);
    std::string out;
    out.reserve(input.size() * 3 / 2 + 4);
    char buffer[4096];
    auto* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
        // Taken before rc is looked at: a call that fails has still converted what came before the
        // stopping point, and `in` and `inLeft` have already moved past it.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc != static_cast<std::size_t>(-1)) continue;
        // The buffer is full, the input not bad: the next round goes on from `in` with the buffer
        // emptied.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip the bad sequence and put the replacement.
        const std::size_t skip = utf8Input ? text::Utf8UnitLength(std::string_view(in, inLeft)) : 1;
        in += skip;
        inLeft -= skip;
        out += replacement;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    // A stateful code set's closing shift.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // Also puts the descriptor back in its initial state for the next Run().
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

}  // namespace mobconv::platform
