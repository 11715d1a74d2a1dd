// A failure that the system reported, as the seams give it to the core. Its
// code is the platform's own (an errno value on POSIX, a GetLastError() code
// on Windows): the two overlap, so a code is only ever turned into text by
// the platform that gave it, and the failures that the core names itself
// have a constructor each.
#pragma once

#include <string>

namespace mobconv::platform {

struct SystemError {
    enum class Kind {
        kCode,            // the system's code, in `code`
        kNotRegularFile,  // a FIFO, a device or a pipe where a file on disk was meant
        // Overwriting a file in place failed with `code`; its old bytes were
        // written back.
        kOverwriteUndone,
        // Overwriting a file in place failed with `code`, and so did writing
        // its old bytes back: they are kept whole in the file `kept`.
        kOverwriteLeft,
    };
    Kind kind = Kind::kCode;
    long code = 0;
    std::string kept;

    // The failure that the last system call of this thread reported.
    static SystemError Last();
    static SystemError OfCode(long code) { return {Kind::kCode, code, {}}; }
    static SystemError NotRegularFile() { return {Kind::kNotRegularFile, 0, {}}; }
    static SystemError AccessDenied();
    static SystemError OutOfMemory();
    static SystemError FileTooLarge();
};

// The system's message text for one of its codes, in code page 932 and as
// the system gives it (the message rules trim it).
std::string SystemErrorText(long code);

}  // namespace mobconv::platform
