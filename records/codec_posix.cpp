/*
 * Converts text between code page 932 and UTF-8 through iconv and never rejects the input. Each
 * call of the two functions opens a Converter of its own and closes it on return, so calls share
 * no conversion state. Run passes the input through a fixed buffer; where iconv stops at bytes it
 * cannot convert, it puts a replacement and goes on behind them.
 */
#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "records/cp932.h"

namespace mobconv {
namespace {

// One iconv conversion, with a fixed replacement for every byte sequence that
// cannot be converted; the input is never rejected.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // iconv_open reports failure as -1, not null. Throwing from the constructor keeps the
        // destructor from running, so iconv_close never gets that value.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Run(std::string_view input, std::string_view replacement, bool utf8Input) {
        std::string out;
        out.reserve(input.size() * 3 / 2 + 4);
        char buffer[4096];
        auto* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            // The output buffer is full: the next round goes on from the unread input with the
            // buffer empty again.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip the bad sequence (a whole UTF-8
            // character when the input is UTF-8) and put the replacement.
            std::size_t skip = 1;
            if (utf8Input) {
                const auto lead = static_cast<unsigned char>(*in);
                // The lead byte gives the expected length, but only continuation bytes are
                // skipped: for E3 81 41 the skip is 2, and the "A" is still converted.
                const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                skip = 1;
                while (skip < want && skip < inLeft &&
                       (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) {
                    ++skip;
                }
            }
            in += skip;
            inLeft -= skip;
            out += replacement;
            // Puts the descriptor back into its initial state before the bytes after the gap.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    Converter converter("UTF-8", "CP932");
    return converter.Run(cp932, "\xEF\xBF\xBD", false);
}

std::string Utf8ToCp932(std::string_view utf8) {
    Converter converter("CP932", "UTF-8");
    return converter.Run(utf8, "?", true);
}

}  // namespace mobconv
