// POSIX system errors: errno values and strerror_r.
#include <locale.h>

#include <cerrno>
#include <clocale>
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

namespace {

// strerror_l in the locale `name`: glibc words the code in that locale's
// language and codeset. Empty when the locale is not installed.
std::string TextInLocale(long code, const char* name) {
    const locale_t locale = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return {};
    std::string text = ::strerror_l(static_cast<int>(code), locale);
    ::freelocale(locale);
    return text;
}

}  // namespace

CommonFailure CommonFailureOf(long code) {
    switch (code) {
        case ENOENT:
            return CommonFailure::kFileNotFound;
        case EACCES:
        case EPERM:
            return CommonFailure::kAccessDenied;
        case EBUSY:
        case ETXTBSY:
            return CommonFailure::kInUse;
        case EISDIR:
            return CommonFailure::kIsFolder;
        case ENOTDIR:
            return CommonFailure::kNotFolder;
        case ENOSPC:
        case EDQUOT:
            return CommonFailure::kDiskFull;
        case EROFS:
            return CommonFailure::kReadOnlyDisk;
        case EFBIG:
            return CommonFailure::kFileTooLarge;
        case ENOMEM:
            return CommonFailure::kOutOfMemory;
        case ENAMETOOLONG:
            return CommonFailure::kNameTooLong;
        case EILSEQ:
            return CommonFailure::kBadName;
        case EMFILE:
        case ENFILE:
            return CommonFailure::kTooManyOpen;
        case EIO:
            return CommonFailure::kDeviceError;
        default:
            return CommonFailure::kOther;
    }
}

// The C locale's texts are glibc's English ones.
std::string SystemErrorTextInEnglish(long code) { return TextInLocale(code, "C"); }

std::string SystemErrorTextInJapanese(long code) {
    std::string text = TextInLocale(code, "ja_JP.UTF-8");
    // Without a Japanese catalogue glibc gives its English text.
    if (text == SystemErrorTextInEnglish(code)) return {};
    return text;
}

}  // namespace mobconv::platform
