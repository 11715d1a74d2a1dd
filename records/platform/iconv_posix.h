// An iconv conversion on POSIX, shared by the codec and the terminal.
#pragma once

#include <iconv.h>

#include <mutex>
#include <string>
#include <string_view>

namespace mobconv::platform {

// One iconv conversion, with a fixed replacement for every byte sequence that
// cannot be converted; the input is never rejected. A converter that could not
// be opened (no conversion modules, no descriptor left) keeps ASCII and puts
// "?" for every other character, so that a failure's message still reaches
// the user.
class IconvConverter {
  public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // `input` converted; `utf8Input` says how far a bad sequence reaches (a
    // UTF-8 character, or one byte of code page 932).
    std::string Run(std::string_view input, std::string_view replacement, bool utf8Input);

  private:
    iconv_t cd_;
    std::mutex mutex_;
};

}  // namespace mobconv::platform
