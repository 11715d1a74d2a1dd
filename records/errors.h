// The failures of the core: a small hierarchy of exceptions, each carrying the
// message that the user sees, as code page 932 bytes. They are thrown where the
// failure happens and caught only by the front ends.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mobconv {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    // The message as code page 932 bytes.
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// What a failure about one file was doing.
// kOverwriteUndone and kOverwriteLeft are writes of an output overwritten in
// place that failed after the overwrite had begun: its old bytes written
// back, or kept in another file where that failed too.
enum class FileFailureKind { kOpen, kCreate, kWrite, kOverwriteUndone, kOverwriteLeft };

// Why a file failed, as data: the system's own code (an errno value on
// POSIX, a GetLastError() code on Windows, to be worded only by the platform
// that gave it), or one of the causes that the core names itself.
struct FailureReason {
    enum class Kind {
        kUnknown,
        kSystemCode,        // `code` holds the system's code
        kNotRegularFile,    // a FIFO, a device or a pipe where a file on disk was meant
        kChangedWhileRead,  // the input was written, cut or replaced while a job read it
    };
    Kind kind = Kind::kUnknown;
    long code = 0;

    static FailureReason OfCode(long code) { return {Kind::kSystemCode, code}; }
};

// An input that could not be read as the encoding it was taken for, as
// data: which failure, at which line (from 1), with what.
struct EncodingFailure {
    enum class Kind {
        kNone,
        kUnencodableCharacter,  // a character that code page 932 lacks (the detail's `character`)
        kInvalidUtf8,           // `bytes` are no UTF-8
        kInvalidUtf16,          // `bytes` are no UTF-16 in the order `bigEndian` tells
        kChangesToCp932,        // UTF-8 lines, then code page 932 from `line` on
        kChangesToUtf8,         // code page 932 lines, then UTF-8 from `line` on
        kLooksLikeUtf16,        // no mark, but NULs where UTF-16 has them; no line
    };
    Kind kind = Kind::kNone;
    std::uint64_t line = 0;
    std::string bytes;  // as they stand in the file
    bool bigEndian = false;
};

// What a failure about one file tells beside its message, so that each front
// end words it in its own way: the window fills the message's template, the
// command line has sentences of its own in the user's language.
struct FileFailureDetail {
    std::string path;   // the file as the job named it, a native path; empty when unknown
    std::string cause;  // the system's text, code page 932, trimmed as the messages quote it
    // The message's template: the full path for the first "%s", `cause` for
    // the second; empty where the message is a fixed text.
    std::string_view messageTemplate;
    FileFailureKind kind = FileFailureKind::kOpen;
    FailureReason reason;
    std::string kept;  // kOverwriteLeft: the file that holds the old bytes
    // A character that the message names as U+XXXX only, since code page
    // 932 lacks it; 0 for none.
    char32_t character = 0;
    EncodingFailure encoding;  // kNone for a failure of the file itself
};

class FileFailure {
  public:
    const FileFailureDetail& Detail() const noexcept { return detail_; }

  protected:
    FileFailure() = default;
    explicit FileFailure(FileFailureDetail detail) : detail_(std::move(detail)) {}

  private:
    FileFailureDetail detail_;
};

class EStringListError : public Exception {
  public:
    using Exception::Exception;
    EStringListError(std::string message, std::int32_t index)
        : Exception(std::move(message)), index_(index) {}
    // The index that was out of range, for a front end's own words; -1
    // where the failure was raised by its message alone.
    std::int32_t Index() const noexcept { return index_; }

  private:
    std::int32_t index_ = -1;
};
class EStreamError : public Exception {
    using Exception::Exception;
};
class EFileStreamError : public EStreamError, public FileFailure {
  public:
    explicit EFileStreamError(std::string message) : EStreamError(std::move(message)) {}
    EFileStreamError(std::string message, FileFailureDetail detail)
        : EStreamError(std::move(message)), FileFailure(std::move(detail)) {}
};
class EFOpenError : public EFileStreamError {
    using EFileStreamError::EFileStreamError;
};
class EFCreateError : public EFileStreamError {
    using EFileStreamError::EFileStreamError;
};
class EFilerError : public EStreamError {
    using EStreamError::EStreamError;
};
class EWriteError : public EFilerError, public FileFailure {
  public:
    explicit EWriteError(std::string message) : EFilerError(std::move(message)) {}
    EWriteError(std::string message, FileFailureDetail detail)
        : EFilerError(std::move(message)), FileFailure(std::move(detail)) {}
};

// The file failures as the core raises them: the message of its template
// (or, for a write, the fixed text) with the detail beside it. `path` is a
// native path; `systemText` the system's text in code page 932.
// An index out of a list's range, with the index beside the message.
EStringListError ListIndexFailure(std::int32_t index);
// `reason` is the same failure as data.
EFOpenError OpenFailure(const std::string& path, std::string_view systemText,
                        FailureReason reason = {});
EFCreateError CreateFailure(const std::string& path, std::string_view systemText,
                            FailureReason reason = {});
EWriteError WriteFailure(const std::string& path, std::string_view systemText,
                         FailureReason reason = {});
// An output overwritten in place whose overwrite failed: its old bytes
// written back, or kept in the file `kept` where that failed too.
EWriteError OverwriteUndoneFailure(const std::string& path, std::string_view systemText,
                                   FailureReason reason = {});
EWriteError OverwriteLeftFailure(const std::string& path, std::string_view systemText,
                                 const std::string& kept, FailureReason reason = {});

// An input's encoding failures, each with its message below and the same as
// data. `path` is a native path; `line` counts from 1.
EFOpenError UnencodableCharacterFailure(const std::string& path, std::uint64_t line,
                                        char32_t codePoint);
EFOpenError InvalidUtf8Failure(const std::string& path, std::uint64_t line, std::string_view bytes);
EFOpenError InvalidUtf16Failure(const std::string& path, std::uint64_t line, std::string_view bytes,
                                bool bigEndian);
EFOpenError EncodingChangeFailure(const std::string& path, std::uint64_t line, bool toUtf8);
EFOpenError LooksLikeUtf16Failure(const std::string& path);

// A file failure's message with the file named as `shownPath` (code page
// 932) instead of its full path; the message itself where there is no
// template.
std::string MessageNaming(const Exception& failure, std::string_view shownPath);

// Message builders. `path` is a native path (UTF-8 on Linux); it is expanded to
// a full path and converted to code page 932. `systemText` is the system's
// error text in code page 932, trimmed by the message rule before use.
std::string ListIndexMessage(std::int32_t index);
std::string FileOpenMessage(const std::string& path, std::string_view systemText);
std::string FileCreateMessage(const std::string& path, std::string_view systemText);
// A UTF-8 input's character that code page 932 lacks, and its bytes that are
// no UTF-8 ("0xE3 0x81"), at a line counted from 1.
std::string UnencodableCharacterMessage(const std::string& path, std::uint64_t line,
                                        char32_t codePoint);
std::string InvalidUtf8Message(const std::string& path, std::uint64_t line, std::string_view bytes);
// The same for a UTF-16 input; a text without a mark whose encoding changes
// at a line (to UTF-8, or from it to code page 932); one that looks like
// UTF-16 without the mark.
std::string InvalidUtf16Message(const std::string& path, std::uint64_t line,
                                std::string_view bytes);
std::string EncodingChangeMessage(const std::string& path, std::uint64_t line, bool toUtf8);
std::string LooksLikeUtf16Message(const std::string& path);

// Bytes as the messages show them: "0xE3 0x81".
std::string BytesInHex(std::string_view bytes);

// Drops every trailing byte 0x00-0x20 and every trailing "." from the end,
// repeatedly, as the file messages want it.
std::string TrimSystemText(std::string_view text);

// Fills the first and then the second "%s" of a template; the arguments are
// never scanned for placeholders themselves.
std::string FillTemplate(std::string_view templ, std::string_view first, std::string_view second);
// The same for as many "%s" as there are values, in order.
std::string FillTemplate(std::string_view templ, std::initializer_list<std::string_view> values);

}  // namespace mobconv

namespace mobconv {

// How a failure's message is shown to the user, by the window's failure box
// and on the terminal alike: one "." is appended when the message is not empty
// and its last byte sorts after "." (a double-byte character's last byte is
// judged by its lead byte, which always does).
std::string FailureDisplayText(std::string_view message);

// The code page 932 message of the failure being handled, before the "."
// rule: our own failures carry theirs; running out of memory and a failure
// of no standard kind get a fixed text, other standard failures their own
// description. Only to be called inside a catch block.
std::string CaughtFailureMessage();

}  // namespace mobconv
