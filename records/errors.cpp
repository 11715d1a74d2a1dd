/*
 * Builds the messages that the user sees for the core's failures, as code page 932 bytes, and the
 * exception objects that carry them. Message builders fill a template with the full path and other
 * values; the functions that return exceptions join such a message, or a fixed text, with the same
 * facts as data and leave the throwing to their caller. One private helper fills that data for
 * failures of the file itself, another for failures of its encoding. The last two functions serve
 * the catching side, where a failure becomes text to show.
 */
#include "records/errors.h"

#include <cstdio>
#include <exception>
#include <new>

#include "records/core_texts.h"
#include "records/platform/cp932.h"
#include "records/platform/files.h"
#include "records/text/code_page.h"

namespace mobconv {
namespace {

// The path is expanded while it is still native and converted only afterwards, since FullPath
// takes a native path.
std::string FileMessage(std::string_view templ, const std::string& path,
                        std::string_view systemText) {
    return FillTemplate(templ, platform::Utf8ToCp932(platform::FullPath(path)),
                        TrimSystemText(systemText));
}

// Trims the system's text just as FileMessage does, so that MessageNaming can later rebuild the
// message with the same cause.
FileFailureDetail DetailOf(const std::string& path, std::string_view systemText,
                           std::string_view templ, FileFailureKind kind, FailureReason reason,
                           const std::string& kept = {}) {
    FileFailureDetail detail;
    detail.path = path;
    detail.cause = TrimSystemText(systemText);
    // Only a view is kept, so the template must outlive the exception; callers pass constants or
    // an empty view.
    detail.messageTemplate = templ;
    detail.kind = kind;
    detail.reason = reason;
    detail.kept = kept;
    return detail;
}

}  // namespace

// The braces make this a call with two arguments, which picks the list overload below and not this
// function again.
std::string FillTemplate(std::string_view templ, std::string_view first, std::string_view second) {
    return FillTemplate(templ, {first, second});
}

// One pass over the template, with values going straight to the output, so a "%s" inside a path
// stays as it is: "%s: %s" with "a%s" and "b" gives "a%s: b". A "%s" beyond the last value is
// copied literally, and surplus values are dropped.
std::string FillTemplate(std::string_view templ, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(templ.size() + 64);
    const std::string_view* value = values.begin();
    for (std::size_t i = 0; i < templ.size(); ++i) {
        if (value != values.end() && templ[i] == '%' && i + 1 < templ.size() &&
            templ[i + 1] == 's') {
            out += *value++;
            // Skips the "s"; the loop's own step has only passed the "%".
            ++i;
        } else {
            out += templ[i];
        }
    }
    return out;
}

// Blanks and dots may be mixed at the end: "Denied.\r\n" loses the line feed, the carriage return,
// then the dot. A text of nothing else becomes empty. No double-byte character is split, as trail
// bytes in code page 932 start at 0x40.
std::string TrimSystemText(std::string_view text) {
    while (!text.empty()) {
        // Where char is signed, bytes from 0x80 up would be negative and be cut as if they were
        // blanks.
        const auto last = static_cast<unsigned char>(text.back());
        if (last > 0x20 && last != '.') break;
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string ListIndexMessage(std::int32_t index) {
    std::string out(texts::kListIndexError);
    const std::size_t at = out.find("%d");
    // The template must contain "%d": with find() at npos, replace() would throw
    // std::out_of_range.
    out.replace(at, 2, std::to_string(index));
    return out;
}

std::string FileOpenMessage(const std::string& path, std::string_view systemText) {
    return FileMessage(texts::kFileOpenError, path, systemText);
}

std::string FileCreateMessage(const std::string& path, std::string_view systemText) {
    return FileMessage(texts::kFileCreateError, path, systemText);
}

EStringListError ListIndexFailure(std::int32_t index) {
    return EStringListError(ListIndexMessage(index), index);
}

EFOpenError OpenFailure(const std::string& path, std::string_view systemText,
                        FailureReason reason) {
    return EFOpenError(
        FileOpenMessage(path, systemText),
        DetailOf(path, systemText, texts::kFileOpenError, FileFailureKind::kOpen, reason));
}

EFCreateError CreateFailure(const std::string& path, std::string_view systemText,
                            FailureReason reason) {
    return EFCreateError(
        FileCreateMessage(path, systemText),
        DetailOf(path, systemText, texts::kFileCreateError, FileFailureKind::kCreate, reason));
}

EWriteError WriteFailure(const std::string& path, std::string_view systemText,
                         FailureReason reason) {
    // The empty template tells MessageNaming that this text has no place for a path; file and
    // cause travel in the detail only.
    return EWriteError(std::string(texts::kStreamWriteError),
                       DetailOf(path, systemText, {}, FileFailureKind::kWrite, reason));
}

EWriteError OverwriteUndoneFailure(const std::string& path, std::string_view systemText,
                                   FailureReason reason) {
    return EWriteError(FileMessage(texts::kOverwriteUndoneError, path, systemText),
                       DetailOf(path, systemText, texts::kOverwriteUndoneError,
                                FileFailureKind::kOverwriteUndone, reason));
}

// Three values: the message is given as it is, with no template for another
// form of the path.
EWriteError OverwriteLeftFailure(const std::string& path, std::string_view systemText,
                                 const std::string& kept, FailureReason reason) {
    // The kept file's name is converted but not expanded, and the detail holds it unconverted.
    return EWriteError(
        FillTemplate(texts::kOverwriteLeftError,
                     {platform::Utf8ToCp932(platform::FullPath(path)), TrimSystemText(systemText),
                      platform::Utf8ToCp932(kept)}),
        DetailOf(path, systemText, {}, FileFailureKind::kOverwriteLeft, reason, kept));
}

// FileFailure is no base of Exception, so the cast goes sideways through the object's real type
// and gives null for failures without a file, such as EStringListError. Encoding failures have no
// template and keep their full path.
std::string MessageNaming(const Exception& failure, std::string_view shownPath) {
    const auto* file = dynamic_cast<const FileFailure*>(&failure);
    if (file == nullptr || file->Detail().messageTemplate.empty()) return failure.Message();
    return FillTemplate(file->Detail().messageTemplate, shownPath, file->Detail().cause);
}

std::string UnencodableCharacterMessage(const std::string& path, std::uint64_t line,
                                        char32_t codePoint) {
    char hex[16];
    // Pads to four digits at least: 0x41 gives "0041", 0x1F600 gives "1F600".
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codePoint));
    return FillTemplate(
        texts::kUnencodableCharacterError,
        {platform::Utf8ToCp932(platform::FullPath(path)), std::to_string(line), hex});
}

std::string BytesInHex(std::string_view bytes) {
    std::string shown;
    for (const char c : bytes) {
        char hex[8];
        // Without the cast a negative char would be sign-extended, and 0xE3 would print as
        // 0xFFFFFFE3.
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(c));
        if (!shown.empty()) shown += ' ';
        shown += hex;
    }
    return shown;
}

std::string InvalidUtf8Message(const std::string& path, std::uint64_t line,
                               std::string_view bytes) {
    return FillTemplate(texts::kInvalidUtf8Error, {platform::Utf8ToCp932(platform::FullPath(path)),
                                                   std::to_string(line), BytesInHex(bytes)});
}

std::string InvalidUtf16Message(const std::string& path, std::uint64_t line,
                                std::string_view bytes) {
    return FillTemplate(texts::kInvalidUtf16Error, {platform::Utf8ToCp932(platform::FullPath(path)),
                                                    std::to_string(line), BytesInHex(bytes)});
}

std::string EncodingChangeMessage(const std::string& path, std::uint64_t line, bool toUtf8) {
    return FillTemplate(toUtf8 ? texts::kChangesToUtf8Error : texts::kChangesToCp932Error,
                        {platform::Utf8ToCp932(platform::FullPath(path)), std::to_string(line)});
}

std::string LooksLikeUtf16Message(const std::string& path) {
    return FillTemplate(texts::kLooksLikeUtf16Error,
                        {platform::Utf8ToCp932(platform::FullPath(path))});
}

namespace {

// Template and cause stay empty and the kind stays kOpen, so what went wrong is told by `encoding`
// alone.
EFOpenError EncodingFailureOf(std::string message, const std::string& path,
                              EncodingFailure encoding, char32_t character = 0) {
    FileFailureDetail detail;
    detail.path = path;
    detail.character = character;
    detail.encoding = std::move(encoding);
    return EFOpenError(std::move(message), std::move(detail));
}

}  // namespace

EFOpenError UnencodableCharacterFailure(const std::string& path, std::uint64_t line,
                                        char32_t codePoint) {
    return EncodingFailureOf(UnencodableCharacterMessage(path, line, codePoint), path,
                             {EncodingFailure::Kind::kUnencodableCharacter, line, {}, false},
                             codePoint);
}

EFOpenError InvalidUtf8Failure(const std::string& path, std::uint64_t line,
                               std::string_view bytes) {
    // The detail owns a copy of the bytes, since the exception may outlive the buffer they were
    // read into.
    return EncodingFailureOf(
        InvalidUtf8Message(path, line, bytes), path,
        {EncodingFailure::Kind::kInvalidUtf8, line, std::string(bytes), false});
}

EFOpenError InvalidUtf16Failure(const std::string& path, std::uint64_t line, std::string_view bytes,
                                bool bigEndian) {
    return EncodingFailureOf(
        InvalidUtf16Message(path, line, bytes), path,
        {EncodingFailure::Kind::kInvalidUtf16, line, std::string(bytes), bigEndian});
}

EFOpenError EncodingChangeFailure(const std::string& path, std::uint64_t line, bool toUtf8) {
    // One flag picks both the message and the kind, which keeps the two in agreement.
    return EncodingFailureOf(
        EncodingChangeMessage(path, line, toUtf8), path,
        {toUtf8 ? EncodingFailure::Kind::kChangesToUtf8 : EncodingFailure::Kind::kChangesToCp932,
         line,
         {},
         false});
}

EFOpenError LooksLikeUtf16Failure(const std::string& path) {
    return EncodingFailureOf(LooksLikeUtf16Message(path), path,
                             {EncodingFailure::Kind::kLooksLikeUtf16, 0, {}, false});
}

// The handlers' order matters: Exception is itself a std::exception, and its message, already code
// page 932, must not go through the UTF-8 conversion below.
std::string CaughtFailureMessage() {
    try {
        // Rethrows the failure being handled to learn its type; with none active this ends the
        // process through std::terminate.
        throw;
    } catch (const Exception& failure) {
        return failure.Message();
    } catch (const std::bad_alloc&) {
        return std::string(texts::kOutOfMemory);
    } catch (const std::exception& failure) {
        return platform::Utf8ToCp932(failure.what());
    } catch (...) {
        return std::string(texts::kUnknownFailure);
    }
}

// A last byte of "." or lower, such as ")" (0x29), gets no dot, while "d" (0x64) does.
std::string FailureDisplayText(std::string_view message) {
    std::string out(message);
    // The lookup below needs at least one byte.
    if (out.empty()) return out;
    // The byte that decides is the last character's first byte.
    if (static_cast<unsigned char>(out[text::LastCharStart(out)]) > '.') out += '.';
    return out;
}

}  // namespace mobconv
