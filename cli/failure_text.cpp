/*
 * Turns a failure, as data or as the exception in flight, into one UTF-8 sentence in the current
 * language, so the language has to be set before the first call. CaughtFailureText sorts by
 * exception type and passes a file failure that has a path to FileFailureText, which tries the
 * specific sentences first and falls back on a general one with ReasonText's reason. Folders are
 * looked up while the sentence is made, so it tells the disk as it is then, not as it was at the
 * failure. FileFailureHint gives a separate second sentence for some of the same failures.
 */
#include "cli/failure_text.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "cli/cli_texts.h"
#include "cli/folders.h"
#include "cli/language.h"
#include "cli/messages.h"
#include "records/folder_paths.h"
#include "records/platform/cp932.h"
#include "records/platform/files.h"
#include "records/platform/system_error.h"
#include "records/text/path_text.h"

namespace mobconv::cli {
namespace {

using platform::CommonFailure;

// Null means that the catalogue has no words for the code, and SystemReason then relies on the
// system's text or the bare number.
const texts::Text* CommonReasonText(CommonFailure common) {
    switch (common) {
        case CommonFailure::kFileNotFound:
            return &texts::kReasonFileNotFound;
        case CommonFailure::kPathNotFound:
            return &texts::kReasonPathNotFound;
        case CommonFailure::kAccessDenied:
            return &texts::kReasonAccessDenied;
        case CommonFailure::kInUse:
            return &texts::kReasonInUse;
        case CommonFailure::kIsFolder:
            return &texts::kReasonIsFolder;
        case CommonFailure::kNotFolder:
            return &texts::kReasonNotFolder;
        case CommonFailure::kDiskFull:
            return &texts::kReasonDiskFull;
        case CommonFailure::kReadOnlyDisk:
            return &texts::kReasonReadOnlyDisk;
        case CommonFailure::kFileTooLarge:
            return &texts::kReasonFileTooLarge;
        case CommonFailure::kOutOfMemory:
            return &texts::kReasonOutOfMemory;
        case CommonFailure::kNameTooLong:
            return &texts::kReasonNameTooLong;
        case CommonFailure::kBadName:
            return &texts::kReasonBadName;
        case CommonFailure::kTooManyOpen:
            return &texts::kReasonTooManyOpen;
        case CommonFailure::kDeviceError:
            return &texts::kReasonDeviceError;
        case CommonFailure::kOther:
            break;
    }
    return nullptr;
}

// A system's text as a reason in parentheses or after a colon: without the
// line break and the closing full stop (ASCII or Japanese) that it ends with.
std::string Trimmed(std::string text) {
    constexpr std::string_view kJapaneseStop = "\xE3\x80\x82";  // 。
    // Cutting a stop can uncover more to trim, hence the loop. Each further round has removed the
    // three bytes of a stop, so it ends, at the latest with an empty text.
    for (;;) {
        text = TrimSystemText(text);
        if (!text.ends_with(kJapaneseStop)) return text;
        text.resize(text.size() - kJapaneseStop.size());
    }
}

// Under Japanese our own words come first, so that the common failures read
// the same on every system; under English the system's own text does, and
// ours stand in where the system has no English (a Japanese Windows).
std::string SystemReason(long code) {
    const texts::Text* own = CommonReasonText(platform::CommonFailureOf(code));
    if (CurrentLanguage() == Language::Japanese) {
        if (own != nullptr) return std::string(own->japanese);
        std::string text = Trimmed(platform::SystemErrorTextInJapanese(code));
        if (!text.empty()) return text;
    } else {
        std::string text = Trimmed(platform::SystemErrorTextInEnglish(code));
        if (!text.empty()) return text;
        if (own != nullptr) return std::string(own->english);
    }
    // Reached when the code is not a common one and the system gave no text in the language: the
    // number can still be looked up.
    return Say(texts::kReasonSystemCode, {std::to_string(code)});
}

// With the error code given, a failed lookup answers false instead of throwing, and the failure
// then keeps its general sentence.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(text::PathOf(path), ec);
}

// The folder part of a path without its closing separator, as a message
// names a folder; the root keeps it.
std::string FolderOf(const std::string& path) {
    std::string folder = FolderPart(path);
    // Where all that stands before the separator is itself folder part, as for a drive's root, n -
    // 1 + 1 < n fails and the separator stays. "/" is kept by the size test. Calling this again on
    // its own result goes one level up, from "/tmp/out" to "/tmp".
    if (folder.size() > 1 &&
        platform::FolderLength(folder.substr(0, folder.size() - 1)) + 1 < folder.size()) {
        folder.pop_back();
    }
    return folder;
}

// The code counts only for a system failure; every other kind becomes kOther, which matches none
// of the callers' comparisons.
CommonFailure CommonOf(const FailureReason& reason) {
    return reason.kind == FailureReason::Kind::kSystemCode ? platform::CommonFailureOf(reason.code)
                                                           : CommonFailure::kOther;
}

// Called only with a kind other than kNone, which is listed just to complete the switch. The
// UTF-16 suspicion concerns the file as a whole, so its sentence leaves out the line number.
std::string EncodingFailureText(const FileFailureDetail& failure) {
    const EncodingFailure& encoding = failure.encoding;
    const std::string shown = PathInMessage(failure.path, true);
    const std::string line = std::to_string(encoding.line);
    switch (encoding.kind) {
        case EncodingFailure::Kind::kUnencodableCharacter:
            return Say(texts::kUnencodableCharacter,
                       {shown, line, Utf8Of(failure.character), CodeOf(failure.character)});
        case EncodingFailure::Kind::kInvalidUtf8:
            return Say(texts::kInvalidUtf8Bytes, {shown, line, BytesInHex(encoding.bytes)});
        case EncodingFailure::Kind::kInvalidUtf16:
            return Say(
                texts::kInvalidUtf16Bytes,
                {shown, line, BytesInHex(encoding.bytes),
                 Say(encoding.bigEndian ? texts::kUtf16BigEndian : texts::kUtf16LittleEndian)});
        case EncodingFailure::Kind::kChangesToCp932:
            return Say(texts::kChangesToCp932, {shown, line});
        case EncodingFailure::Kind::kChangesToUtf8:
            return Say(texts::kChangesToUtf8, {shown, line});
        case EncodingFailure::Kind::kLooksLikeUtf16:
        case EncodingFailure::Kind::kNone:
            break;
    }
    return Say(texts::kLooksLikeUtf16, {shown});
}

}  // namespace

std::string ReasonText(const FailureReason& reason, std::string_view coreText) {
    switch (reason.kind) {
        case FailureReason::Kind::kSystemCode:
            return SystemReason(reason.code);
        case FailureReason::Kind::kNotRegularFile:
            return std::string(Say(texts::kReasonNotRegularFile));
        case FailureReason::Kind::kChangedWhileRead:
            return std::string(Say(texts::kReasonChangedWhileRead));
        case FailureReason::Kind::kUnknown:
            break;
    }
    // Text from the core is in code page 932 and is used only when the kind says nothing; a known
    // kind ignores it.
    if (!coreText.empty()) return platform::Cp932ToUtf8(coreText);
    return std::string(Say(texts::kReasonUnknown));
}

std::string FileFailureText(const FileFailureDetail& failure) {
    // Encoding failures go first, since they concern a file's content and need no look at the
    // folders.
    if (failure.encoding.kind != EncodingFailure::Kind::kNone) return EncodingFailureText(failure);
    const std::string shown = PathInMessage(failure.path, true);
    // Asked before the system's reason is worded, because that reason may speak of denied access
    // where the real trouble is a folder of that name.
    if (failure.kind == FileFailureKind::kOpen && IsFolder(failure.path)) {
        return Say(texts::kFolderForFile, {shown});
    }
    if (failure.kind == FileFailureKind::kCreate && IsFolder(failure.path)) {
        return Say(texts::kFolderInTheWay, {shown});
    }
    const CommonFailure common = CommonOf(failure.reason);
    if (common == CommonFailure::kFileNotFound || common == CommonFailure::kPathNotFound ||
        common == CommonFailure::kNotFolder) {
        // Walk up to the outermost folder that is missing or is a file: that
        // is the one to make or to correct.
        std::string folder = FolderOf(failure.path);
        std::string named;
        // The root is its own folder and a relative path runs out to an empty one; both end the
        // walk. With only "/a" there, "/a/b/c/f.txt" sets `named` to "/a/b/c", then "/a/b", and
        // stops at "/a", so "/a/b" is told.
        while (!folder.empty() && folder != FolderOf(folder)) {
            if (platform::NothingAt(folder)) {
                named = folder;
            } else {
                // A file in the path's middle wins over missing folders already noted below it,
                // which could not be made before it is out of the way.
                if (NamesAFile(folder))
                    return Say(texts::kNotAFolder, {PathInMessage(folder, true)});
                break;
            }
            folder = FolderOf(folder);
        }
        // Still empty when the nearest folder exists: then the file itself is what is missing, and
        // the general sentence below says so.
        if (!named.empty()) return Say(texts::kMissingFolder, {PathInMessage(named, true)});
    }
    const std::string reason = ReasonText(failure.reason, failure.cause);
    switch (failure.kind) {
        case FileFailureKind::kOpen:
            return Say(texts::kCannotOpen, {shown, reason});
        case FileFailureKind::kCreate:
            return Say(texts::kCannotCreate, {shown, reason});
        case FileFailureKind::kWrite:
            break;
        case FileFailureKind::kOverwriteUndone:
            return Say(texts::kOverwriteUndone, {shown, reason});
        case FileFailureKind::kOverwriteLeft:
            return Say(texts::kOverwriteLeft, {shown, reason, PathInMessage(failure.kept, true)});
    }
    return Say(texts::kWriteFailed, {shown, reason});
}

// Empty unless another folder could help: the output could not be created, for want of permission
// or on a read-only disk.
std::string FileFailureHint(const FileFailureDetail& failure) {
    const CommonFailure common = CommonOf(failure.reason);
    if (failure.kind != FileFailureKind::kCreate ||
        (common != CommonFailure::kAccessDenied && common != CommonFailure::kReadOnlyDisk)) {
        return {};
    }
    // A folder in the output's way is told as such (Windows calls it a
    // denied access), and no other folder would help.
    if (IsFolder(failure.path)) return {};
    return Say(texts::kUnwritableFolder, {PathInMessage(FolderOf(failure.path), true)});
}

std::string CaughtFailureText() {
    try {
        // Rethrown to find its type; with no exception being handled this would end the program.
        // The bad_alloc handler must stand before the one for std::exception, its base. Building
        // the text may itself throw, so the caller needs a fallback.
        throw;
    } catch (const Exception& failure) {
        const auto* file = dynamic_cast<const FileFailure*>(&failure);
        if (file != nullptr && !file->Detail().path.empty()) {
            return FileFailureText(file->Detail());
        }
        const auto* list = dynamic_cast<const EStringListError*>(&failure);
        // A negative index is no position to tell, so such an error goes out with its own message.
        if (list != nullptr && list->Index() >= 0) {
            return Say(texts::kListIndexOutOfRange, {std::to_string(list->Index())});
        }
        return platform::Cp932ToUtf8(FailureDisplayText(failure.Message()));
    } catch (const std::bad_alloc&) {
        return std::string(Say(texts::kOutOfMemory));
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return std::string(Say(texts::kUnknownFailure));
    }
}

}  // namespace mobconv::cli
