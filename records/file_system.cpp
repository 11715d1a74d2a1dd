// The core's file rules over the platform's file seam: what each system
// failure becomes, the text up to its first NUL, and the save's buffer.
#include "records/file_system.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "records/core_texts.h"
#include "records/errors.h"
#include "records/text/line_split.h"

namespace mobconv::fs {
namespace {

// 1 MiB for each read, which also limits how much is read beyond a NUL.
constexpr std::size_t kReadPiece = 1 << 20;

[[noreturn]] void ThrowOpen(const std::string& path, const platform::SystemError& error) {
    throw OpenFailure(path, FailureText(error), ReasonOf(error));
}

[[noreturn]] void ThrowCreate(const std::string& path, const platform::SystemError& error) {
    throw CreateFailure(path, FailureText(error), ReasonOf(error));
}

// The message is the fixed text, and the file and the cause go beside it;
// an overwrite in place that had begun says what became of the old bytes.
[[noreturn]] void ThrowWrite(const std::string& path, const platform::SystemError& error) {
    using Kind = platform::SystemError::Kind;
    if (error.kind == Kind::kOverwriteUndone) {
        throw OverwriteUndoneFailure(path, FailureText(error), ReasonOf(error));
    }
    if (error.kind == Kind::kOverwriteLeft) {
        throw OverwriteLeftFailure(path, FailureText(error), error.kept, ReasonOf(error));
    }
    throw WriteFailure(path, FailureText(error), ReasonOf(error));
}

std::unique_ptr<platform::ReadingFile> OpenForReading(const std::string& path,
                                                      platform::WaitEvents& events) {
    try {
        return std::make_unique<platform::ReadingFile>(path, events);
    } catch (const platform::SystemError& error) {
        ThrowOpen(path, error);
    }
}

}  // namespace

std::string FailureText(const platform::SystemError& error) {
    // The kind is tested first, since this failure has its own text and its code is not looked at.
    if (error.kind == platform::SystemError::Kind::kNotRegularFile) {
        return std::string(texts::kNotRegularFile);
    }
    return SystemErrorText(error.code);
}

FailureReason ReasonOf(const platform::SystemError& error) {
    if (error.kind == platform::SystemError::Kind::kNotRegularFile) {
        return {FailureReason::Kind::kNotRegularFile};
    }
    return FailureReason::OfCode(error.code);
}

FileStamp StampOf(const std::string& path, platform::WaitEvents& events) {
    const auto file = OpenForReading(path, events);
    try {
        return file->Stamp();
    } catch (const platform::SystemError& error) {
        ThrowOpen(path, error);
    }
}

// Asked of the seam itself: a failure here is no failure of the job, so no
// message is made for it (for a path of megabytes, as costly as the job's).
std::uint64_t SizeHint(const std::string& path, platform::WaitEvents& events) {
    try {
        return platform::ReadingFile(path, events).Stamp().size;
    } catch (const platform::SystemError&) {
        return 0;
    }
}

InputFile::InputFile(const std::string& path, platform::WaitEvents& events)
    : path_(path), events_(&events), file_(OpenForReading(path, events)) {
    try {
        opened_ = file_->Stamp();
    } catch (const platform::SystemError& error) {
        ThrowOpen(path_, error);
    }
}

InputFile::~InputFile() = default;

std::size_t InputFile::Read(char* into, std::size_t size) {
    std::size_t got = 0;
    try {
        got = file_->Read(into, size);
    } catch (const platform::SystemError& error) {
        ThrowOpen(path_, error);
    }
    if (got == 0 && size != 0) RequireUnchanged();
    return got;
}

// One look at the open file (its size and times) and one at its name, which
// another file may have been renamed to: a name that leads nowhere now, or
// to a file that cannot be looked at, is no longer the file read.
void InputFile::RequireUnchanged() const {
    bool same = false;
    try {
        same =
            file_->Stamp() == opened_ && platform::ReadingFile(path_, *events_).Stamp() == opened_;
    } catch (const platform::SystemError&) {
        same = false;
    }
    if (!same) ThrowChanged();
}

void InputFile::ThrowChanged() const {
    throw OpenFailure(path_, texts::kChangedWhileRead, {FailureReason::Kind::kChangedWhileRead});
}

namespace {

// Below this the file's size is taken as it is; a larger one that the system
// cannot give (a sparse file far larger than the memory, of which only the
// text before its first NUL is wanted) starts at this and grows as bytes come.
constexpr std::size_t kSmallestFallback = std::size_t{64} << 20;

platform::MemoryBlock FirstBuffer(std::uint64_t fileSize) {
    const std::size_t wanted = static_cast<std::size_t>(fileSize) + 1;
    try {
        return platform::MemoryBlock(wanted);
    } catch (const std::bad_alloc&) {
        if (wanted <= kSmallestFallback) throw;
    }
    return platform::MemoryBlock(kSmallestFallback);
}

}  // namespace

FileText ReadText(const std::string& path, platform::WaitEvents& events) {
    InputFile file(path, events);
    // Read in pieces into one buffer of the file's size where the system
    // gives it (and a byte more, to notice a file that grows meanwhile),
    // looking for a NUL after each piece.
    FileText text;
    try {
        text.bytes = FirstBuffer(file.Opened().size);
        std::size_t capacity = text.bytes.size();
        for (;;) {
            if (text.size == capacity) {
                platform::MemoryBlock larger(capacity * 2);
                std::memcpy(larger.data(), text.bytes.data(), text.size);
                text.bytes = std::move(larger);
                capacity *= 2;
            }
            const std::size_t want = std::min(kReadPiece, capacity - text.size);
            const std::size_t got = file.Read(text.bytes.data() + text.size, want);
            if (got == 0) break;
            const std::size_t length = text::TextLength({text.bytes.data() + text.size, got});
            text.size += length;
            if (length < got) {
                file.RequireUnchanged();
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ThrowOpen(path, platform::SystemError::OutOfMemory());
    }
    return text;
}

FileReplacer::FileReplacer(const std::string& path, platform::WaitEvents& events) : path_(path) {
    try {
        file_ = std::make_unique<platform::ReplacingFile>(path, events);
    } catch (const platform::SystemError& error) {
        ThrowCreate(path_, error);
    }
    // Left unfilled: only the bytes written into it are read.
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

FileReplacer::~FileReplacer() = default;

// Flushing first keeps the bytes in the order they were written. A block of kBufferSize or more
// then goes straight to the file; a smaller one fits into the emptied buffer.
void FileReplacer::WriteBeyondBuffer(std::string_view bytes) {
    Flush();
    if (bytes.size() >= kBufferSize) {
        WriteThrough(bytes);
        return;
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
}

void FileReplacer::WriteThrough(std::string_view bytes) {
    try {
        file_->Write(bytes);
    } catch (const platform::SystemError& error) {
        file_->Discard();
        ThrowWrite(path_, error);
    }
}

void FileReplacer::Flush() {
    WriteThrough(std::string_view(buffer_.get(), used_));
    used_ = 0;
}

void FileReplacer::Commit() {
    Flush();
    try {
        file_->Finish();
    } catch (const platform::SystemError& error) {
        file_->Discard();
        ThrowWrite(path_, error);
    }
    try {
        file_->Rename();
    } catch (const platform::SystemError& error) {
        file_->Discard();
        ThrowCreate(path_, error);
    }
}

void ReplaceFile(const std::string& path, std::string_view bytes, platform::WaitEvents& events) {
    FileReplacer replacer(path, events);
    replacer.Write(bytes);
    replacer.Commit();
}

void RemoveStaleTemporaries(const std::string& folder, std::string_view name) noexcept {
    platform::RemoveStaleTemporaries(folder, name);
}

void RemoveFile(const std::string& path) noexcept { platform::RemoveFile(path); }

std::string FullPath(const std::string& path) { return platform::FullPath(path); }

}  // namespace mobconv::fs
