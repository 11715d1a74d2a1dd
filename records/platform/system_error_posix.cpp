// POSIX system errors: errno values and strerror_r.
#include <cerrno>
#include <cstring>

#include "records/platform/cp932.h"
#include "records/platform/system_error.h"

namespace mobconv::platform {

SystemError SystemError::Last() { return OfCode(errno); }
SystemError SystemError::AccessDenied() { return OfCode(EACCES); }
SystemError SystemError::OutOfMemory() { return OfCode(ENOMEM); }
SystemError SystemError::FileTooLarge() { return OfCode(EFBIG); }

std::string SystemErrorText(long code) {
    char buffer[256];
    // The GNU strerror_r may return a static text instead of filling buffer.
    const char* text = ::strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    return Utf8ToCp932(text);
}

}  // namespace mobconv::platform
