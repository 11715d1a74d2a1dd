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

// The failures that a front end words itself, the same on every platform:
// the usual ones of a program that reads and writes files.
enum class CommonFailure {
    kOther,         // none of these: only the system's own text says it
    kFileNotFound,  // the file does not exist (on POSIX also a folder on its way)
    kPathNotFound,  // a folder on the way does not exist (Windows tells it apart)
    kAccessDenied,  // no permission, or a read-only file
    kInUse,         // another program holds the file
    kIsFolder,      // a folder where a file was meant
    kNotFolder,     // a file where a folder was meant, on the way to the file
    kDiskFull,      // no space left (or over the quota)
    kReadOnlyDisk,  // a read-only file system or a write-protected disk
    kFileTooLarge,  // larger than the system or the process may write
    kOutOfMemory,   // the system had no memory for the call
    kNameTooLong,   // the path or a name in it is longer than the system takes
    kBadName,       // a name that the system does not take
    kTooManyOpen,   // the process or the system has too many files open
    kDeviceError,   // the disk failed to read or write
};
CommonFailure CommonFailureOf(long code);

// The system's own text for one of its codes in English and in Japanese,
// UTF-8 and untrimmed; empty where the system has no text in that language
// (no Japanese locale or message table installed, an unknown code).
std::string SystemErrorTextInEnglish(long code);
std::string SystemErrorTextInJapanese(long code);

}  // namespace mobconv::platform
