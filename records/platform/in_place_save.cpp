// The in-place save's order of steps, the same on both systems; the system
// calls behind each step are the platform's (in_place_save.h).
#include "records/platform/in_place_save.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "records/platform/system_error.h"

namespace mobconv::platform {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;

// Copies all that `from` holds from where it stands into `to`; gives the
// number of bytes.
std::uint64_t CopyAll(std::intptr_t from, std::intptr_t to) {
    const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
    std::uint64_t copied = 0;
    for (;;) {
        const std::size_t got = in_place::Read(from, piece.get(), kPiece);
        if (got == 0) return copied;
        in_place::WriteAll(to, std::string_view(piece.get(), got));
        copied += got;
    }
}

// The output's own name, for the names of its files in the temporary folder.
std::string_view NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
}

// The outputs whose locks are kept while a job runs.
struct KeptLocks {
    std::mutex mutex;
    int jobs = 0;
    std::vector<std::intptr_t> files;
};
KeptLocks& Kept() {
    static KeptLocks kept;
    return kept;
}

// The finished output, kept open (and so locked) while a job runs, else closed.
void KeepLockOrClose(std::intptr_t file) {
    {
        const std::lock_guard held(Kept().mutex);
        if (Kept().jobs > 0) {
            try {
                Kept().files.push_back(file);
                return;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    in_place::Close(file);
}

}  // namespace

OutputLocksHeld::OutputLocksHeld() {
    const std::lock_guard held(Kept().mutex);
    ++Kept().jobs;
}

OutputLocksHeld::~OutputLocksHeld() {
    std::vector<std::intptr_t> files;
    {
        const std::lock_guard held(Kept().mutex);
        if (--Kept().jobs > 0) return;
        files.swap(Kept().files);
    }
    for (const std::intptr_t file : files) in_place::Close(file);
}

std::string ScratchName(bool kept, std::string_view random, std::string_view output) {
    return std::string(kept ? "mobconv-kept-" : "mobconv-new-") + std::string(random) + "-" +
           std::string(output);
}

InPlaceSave::InPlaceSave(const std::string& target, WaitEvents& events)
    : target_(target),
      file_(in_place::OpenLocked(target, events)),
      spill_(in_place::kNoFile),
      kept_(in_place::kNoFile) {}

InPlaceSave::~InPlaceSave() {
    in_place::Close(file_);
    in_place::Close(spill_);
    RemoveKept();
}

// Closed first: Windows removes no file that is open unshared.
void InPlaceSave::RemoveKept() noexcept {
    in_place::Close(kept_);
    kept_ = in_place::kNoFile;
    if (!keptPath_.empty()) in_place::Remove(keptPath_);
    keptPath_.clear();
}

void InPlaceSave::Write(std::string_view bytes) {
    if (spill_ == in_place::kNoFile && staged_.size() + bytes.size() > kInMemory) Spill();
    if (spill_ != in_place::kNoFile) {
        in_place::WriteAll(spill_, bytes);
    } else {
        staged_.append(bytes);
    }
    size_ += bytes.size();
}

// Too many new bytes for memory: they go on in a file, which goes with the
// process however it ends.
void InPlaceSave::Spill() {
    std::string path;
    spill_ = in_place::CreateScratch(false, NameOf(target_), path);
    in_place::WriteAll(spill_, staged_);
    std::string().swap(staged_);
}

// The old bytes whole in a file of their own, on disk, before the first byte
// of the output changes; an ending signal meanwhile removes the copy.
void InPlaceSave::KeepOldBytes() {
    keptRemembered_.Make([&] {
        kept_ = in_place::CreateScratch(true, NameOf(target_), keptPath_);
        return keptPath_;
    });
    in_place::Rewind(file_);
    keptSize_ = CopyAll(file_, kept_);
    in_place::Flush(kept_);
}

void InPlaceSave::Overwrite() {
    in_place::Rewind(file_);
    if (spill_ != in_place::kNoFile) {
        in_place::Rewind(spill_);
        CopyAll(spill_, file_);
    } else {
        in_place::WriteAll(file_, staged_);
    }
    in_place::CutAndFlush(file_, size_);
}

// The old bytes back from their copy; the failure to raise says whether that
// worked. The copy stays where it did not.
SystemError InPlaceSave::WriteBack(SystemError failure) noexcept {
    try {
        in_place::Rewind(kept_);
        in_place::Rewind(file_);
        CopyAll(kept_, file_);
        in_place::CutAndFlush(file_, keptSize_);
        failure.kind = SystemError::Kind::kOverwriteUndone;
    } catch (...) {
        failure.kind = SystemError::Kind::kOverwriteLeft;
        failure.kept = keptPath_;
        keptPath_.clear();
    }
    return failure;
}

void InPlaceSave::Finish() {
    KeepOldBytes();
    {
        // From here an ending signal waits for the overwrite (or the writing
        // back) to end, and no handler removes the copy under it.
        const RenameGuard guard(keptRemembered_);
        try {
            Overwrite();
        } catch (const SystemError& error) {
            const SystemError failure = WriteBack(error);
            RemoveKept();
            throw failure;
        }
        RemoveKept();
    }
    KeepLockOrClose(file_);
    file_ = in_place::kNoFile;
}

}  // namespace mobconv::platform
