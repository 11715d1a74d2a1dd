#include "records/text_input.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "records/text/line_split.h"

namespace mobconv {
namespace {

constexpr std::size_t kJudgePiece = 1 << 20;

std::mutex noticeMutex;
Utf8Notice& TheNotice() {
    static Utf8Notice notice;
    return notice;
}

void TellUtf8(const std::string& path) {
    Utf8Notice notice;
    {
        const std::lock_guard<std::mutex> hold(noticeMutex);
        notice = TheNotice();
    }
    if (notice) notice(path);
}

// The text up to its first NUL.
std::string_view TextPart(const char* bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    return text.substr(0, text::TextLength(text));
}

// The verdict on the whole text of the file, read afresh, and where the text
// stands after its first `before` bytes.
struct AheadVerdict {
    bool utf8 = false;
    TextPlace place;
};
AheadVerdict JudgeAhead(const fs::InputFile& first, const std::string& path, std::uint64_t before) {
    fs::InputFile file(path);
    // Another file at the name, or this one changed since the first reading
    // began: the verdict would be on other bytes than those read.
    if (file.Opened() != first.Opened()) file.ThrowChanged();
    std::string piece(kJudgePiece, '\0');
    EncodingJudge judge;
    AheadVerdict verdict;
    std::uint64_t at = 0;
    for (;;) {
        const std::size_t got = file.Read(piece.data(), piece.size());
        if (got == 0) break;
        const std::string_view text = TextPart(piece.data(), got);
        if (at < before) {
            verdict.place.Pass(text.substr(
                0, static_cast<std::size_t>(std::min<std::uint64_t>(before - at, text.size()))));
        }
        at += got;
        judge.Add(text);
        if (judge.CertainlyCp932()) return verdict;
        if (text.size() < got) break;
    }
    verdict.utf8 = judge.IsUtf8();
    return verdict;
}

}  // namespace

void SetUtf8Notice(Utf8Notice notice) {
    const std::lock_guard<std::mutex> hold(noticeMutex);
    TheNotice() = std::move(notice);
}

fs::FileText ReadInputText(const std::string& path) {
    fs::FileText text = fs::ReadText(path);
    const std::string_view bytes(text.bytes.data(), text.size);
    if (!IsUtf8Text(bytes)) return text;
    TellUtf8(path);
    const std::size_t mark = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    Utf8Converter converter(path);
    // In place: no character comes out longer than it went in.
    const Utf8Converter::Step step =
        converter.Convert(text.bytes.data() + mark, text.size - mark, text.bytes.data(), true);
    text.size = step.written;
    return text;
}

InputText::InputText(const std::string& path) : path_(path), file_(path), converter_(path) {
    // The mark, if there is one, before any byte is given out.
    head_.resize(kByteOrderMark.size());
    std::size_t got = 0;
    for (std::size_t n = 1; n != 0 && got < head_.size(); got += n) {
        n = file_.Read(head_.data() + got, head_.size() - got);
    }
    head_.resize(got);
    if (head_ == kByteOrderMark) {
        head_.clear();
        mode_ = Mode::kUtf8;
        TellUtf8(path_);
    }
}

void InputText::RequireUnchanged() const { file_.RequireUnchanged(); }

std::size_t InputText::ReadRaw(char* into, std::size_t size) {
    if (!head_.empty()) {
        const std::size_t n = std::min(size, head_.size());
        std::memcpy(into, head_.data(), n);
        head_.erase(0, n);
        return n;
    }
    return file_.Read(into, size);
}

void InputText::Decide(const char* piece, std::size_t size) {
    // Every piece before this one was ASCII, so this one's bytes alone may
    // already show that the text is no UTF-8; else the whole file tells.
    EncodingJudge judge;
    judge.Add(TextPart(piece, size));
    if (judge.CertainlyCp932()) {
        mode_ = Mode::kCp932;
        return;
    }
    const AheadVerdict ahead = JudgeAhead(file_, path_, delivered_);
    if (!ahead.utf8) {
        mode_ = Mode::kCp932;
        return;
    }
    mode_ = Mode::kUtf8;
    converter_ = Utf8Converter(path_, ahead.place);
    raw_.assign(piece, size);
    TellUtf8(path_);
}

std::size_t InputText::Read(char* into, std::size_t size) {
    if (size == 0) return 0;
    if (mode_ == Mode::kCp932) return ReadRaw(into, size);
    if (mode_ == Mode::kUtf8) return ReadConverted(into, size);
    const std::size_t got = ReadRaw(into, size);
    // ASCII reads alike either way.
    if (IsAscii(std::string_view(into, got))) {
        delivered_ += got;
        return got;
    }
    if (IsAscii(TextPart(into, got))) {
        mode_ = Mode::kCp932;  // the text ended at a NUL: nothing after it counts
        return got;
    }
    Decide(into, got);
    if (mode_ == Mode::kCp932) return got;
    return ReadConverted(into, size);
}

std::size_t InputText::ReadConverted(char* into, std::size_t size) {
    while (outAt_ == out_.size()) {
        out_.clear();
        outAt_ = 0;
        if (converter_.Ended()) return 0;
        if (!rawEnded_) {
            const std::size_t kept = raw_.size();
            raw_.resize(kept + std::max<std::size_t>(size, 4));
            const std::size_t got = ReadRaw(raw_.data() + kept, raw_.size() - kept);
            raw_.resize(kept + got);
            rawEnded_ = got == 0;
        }
        if (raw_.empty()) return 0;
        out_.resize(raw_.size());
        const Utf8Converter::Step step =
            converter_.Convert(raw_.data(), raw_.size(), out_.data(), rawEnded_);
        out_.resize(step.written);
        raw_.erase(0, step.read);
    }
    const std::size_t n = std::min(size, out_.size() - outAt_);
    std::memcpy(into, out_.data() + outAt_, n);
    outAt_ += n;
    return n;
}

}  // namespace mobconv
