#include "records/text_input.h"

#include <algorithm>
#include <cstring>

#include "records/errors.h"
#include "records/text/line_split.h"

namespace mobconv {
namespace {

constexpr std::size_t kJudgePiece = 1 << 20;

// The text up to its first NUL.
std::string_view TextPart(const char* bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    return text.substr(0, text::TextLength(text));
}

// As many bytes as the file gives, up to `size`.
std::size_t ReadFull(fs::InputFile& file, char* into, std::size_t size) {
    std::size_t got = 0;
    for (std::size_t n = 1; n != 0 && got < size; got += n) n = file.Read(into + got, size - got);
    return got;
}

// The first bytes of a file, enough for any mark (and not more, so that a
// reader then reads pieces of the size it asks for).
std::string ReadMarkBytes(fs::InputFile& file) {
    std::string opening(kByteOrderMark.size(), '\0');
    opening.resize(ReadFull(file, opening.data(), opening.size()));
    return opening;
}

// Whether the file's opening, read afresh, looks like UTF-16 without a
// mark: asked only of a text that ends at a NUL early on, as such a file's
// does.
bool LooksLikeUtf16(const std::string& path, JobEvents& events) {
    fs::InputFile file(path, events);
    std::string opening(kOpeningBytes, '\0');
    opening.resize(ReadFull(file, opening.data(), opening.size()));
    return JudgeOpening(opening).looksUtf16;
}

std::uint64_t LineAt(std::string_view text, std::uint64_t offset) {
    TextPlace place;
    place.Pass(
        text.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(offset, text.size()))));
    return place.line;
}

// The file read afresh, for a look ahead of the reading or back at what it
// gave out. Another file at the name, or this one changed since the first
// reading began: what the second reading sees would be other bytes. A wait
// for the file held by another program is told to `events`, as the first
// reading's is.
class SecondReading {
  public:
    SecondReading(const fs::InputFile& first, const std::string& path, JobEvents& events)
        : file_(path, events) {
        if (file_.Opened() != first.Opened()) file_.ThrowChanged();
    }
    // The next piece of the text; empty at its end.
    std::string_view Next() {
        if (ended_) return {};
        const std::size_t got = file_.Read(piece_.data(), piece_.size());
        const std::string_view text = TextPart(piece_.data(), got);
        ended_ = got == 0 || text.size() < got;
        return text;
    }

  private:
    fs::InputFile file_;
    std::string piece_ = std::string(kJudgePiece, '\0');
    bool ended_ = false;
};

// Where the text stands after its first `before` bytes.
TextPlace PlaceAfter(const fs::InputFile& first, const std::string& path, std::uint64_t before,
                     JobEvents& events) {
    TextPlace place;
    if (before == 0) return place;
    SecondReading reading(first, path, events);
    for (std::uint64_t at = 0; at < before;) {
        const std::string_view text = reading.Next();
        if (text.empty()) break;
        place.Pass(text.substr(
            0, static_cast<std::size_t>(std::min<std::uint64_t>(before - at, text.size()))));
        at += text.size();
    }
    return place;
}

// The judge of the whole text, read afresh up to its first evidence, or to
// its end (then finished).
EncodingJudge JudgeAhead(const fs::InputFile& first, const std::string& path, JobEvents& events) {
    SecondReading reading(first, path, events);
    EncodingJudge judge;
    for (;;) {
        const std::string_view text = reading.Next();
        if (text.empty()) break;
        judge.Add(text);
        // Evidence by the bytes, or a change, decides; lines valid as both
        // read on, to tell whether all are.
        if (judge.Strict() || judge.Changed()) return judge;
    }
    judge.Finish();
    return judge;
}

// The notice of a text valid as both, from its judge; the line's number is
// `line`.
EncodingNotice BothNotice(const std::string& path, const EncodingJudge& judge, bool utf8,
                          std::uint64_t line) {
    EncodingNotice notice;
    notice.path = path;
    notice.encoding = utf8 ? InputEncoding::kUtf8 : InputEncoding::kCp932;
    notice.validAsBoth = true;
    notice.line = line;
    notice.lineBytes = judge.FirstNonAsciiLine();
    return notice;
}

// A UTF-16 file read whole after its opening, and converted in place.
fs::FileText ReadUtf16(fs::InputFile& file, const std::string& path, std::string opening,
                       const Opening& judged) {
    std::string raw = std::move(opening);
    for (;;) {
        const std::size_t kept = raw.size();
        raw.resize(kept + kJudgePiece);
        const std::size_t got = ReadFull(file, raw.data() + kept, kJudgePiece);
        raw.resize(kept + got);
        if (got == 0) break;
    }
    file.RequireUnchanged();
    fs::FileText text;
    text.bytes = platform::MemoryBlock(std::max<std::size_t>(raw.size(), 1));
    InputConverter converter(judged.encoding, path, true);
    const InputConverter::Step step = converter.Convert(
        raw.data() + judged.markSize, raw.size() - judged.markSize, text.bytes.data(), true);
    text.size = step.written - (converter.Ended() ? 1 : 0);  // without the NUL that ended it
    return text;
}

}  // namespace

fs::FileText ReadInputText(const std::string& path, JobEvents& events) {
    fs::FileText text = fs::ReadText(path, events);
    {
        const std::string_view start(text.bytes.data(), std::min<std::size_t>(text.size, 2));
        const bool utf16Mark = start == "\xFF\xFE" || start == "\xFE\xFF";
        // A text that ends at a NUL early on may be UTF-16 without a mark.
        if (!utf16Mark && text.size < kOpeningBytes && fs::SizeHint(path, events) > text.size &&
            LooksLikeUtf16(path, events)) {
            throw LooksLikeUtf16Failure(path);
        }
        if (utf16Mark) {
            fs::InputFile file(path, events);
            std::string opening = ReadMarkBytes(file);
            const Opening judged = JudgeOpening(opening);
            if (judged.encoding == InputEncoding::kUtf16Le ||
                judged.encoding == InputEncoding::kUtf16Be) {
                text = ReadUtf16(file, path, std::move(opening), judged);
                EncodingNotice notice;
                notice.path = path;
                notice.encoding = judged.encoding;
                events.InputRead(notice);
                return text;
            }
        }
    }
    const std::string_view bytes(text.bytes.data(), text.size);
    const bool marked = bytes.starts_with(kByteOrderMark);
    EncodingNotice notice;
    notice.path = path;
    notice.encoding = InputEncoding::kUtf8;
    if (!marked) {
        EncodingJudge judge;
        judge.Add(bytes);
        judge.Finish();
        // A change from UTF-8 fails where the conversion meets it, after
        // any failure before it, as the piecewise reading meets them.
        if (judge.Changed() && judge.ChangedToUtf8()) {
            throw EncodingChangeFailure(path, LineAt(bytes, judge.ChangeOffset()), true);
        }
        if (judge.ValidAsBoth()) {
            notice =
                BothNotice(path, judge, judge.IsUtf8(), LineAt(bytes, judge.FirstNonAsciiOffset()));
        }
        if (!judge.IsUtf8() && !judge.Changed()) {
            if (notice.validAsBoth) events.InputRead(notice);
            return text;
        }
    }
    const std::size_t mark = marked ? kByteOrderMark.size() : 0;
    InputConverter converter(InputEncoding::kUtf8, path, marked);
    // In place: no character comes out longer than it went in.
    const InputConverter::Step step =
        converter.Convert(text.bytes.data() + mark, text.size - mark, text.bytes.data(), true);
    text.size = step.written;
    events.InputRead(notice);
    return text;
}

InputText::InputText(const std::string& path, JobEvents& events, bool deferDecoding)
    : path_(path),
      events_(&events),
      file_(path, events),
      deferred_(deferDecoding),
      converter_(InputEncoding::kUtf8, path, false) {
    // The opening, before any byte is given out: a mark, or UTF-16 without.
    head_ = ReadMarkBytes(file_);
    const Opening judged = JudgeOpening(head_);
    if (judged.encoding != InputEncoding::kCp932) {
        head_.erase(0, judged.markSize);
        Convert(judged.encoding, true, {});
    }
}

void InputText::RequireUnchanged() const { file_.RequireUnchanged(); }

std::size_t InputText::ReadRaw(char* into, std::size_t size) {
    std::size_t got = 0;
    if (!head_.empty()) {
        got = std::min(size, head_.size());
        std::memcpy(into, head_.data(), got);
        head_.erase(0, got);
    } else {
        got = file_.Read(into, size);
    }
    // A text without a mark that ends at a NUL early on may be UTF-16, also
    // where its first lines were already judged UTF-8, as the whole-file
    // reader judges it.
    if (rawAt_ < kOpeningBytes && !marked_ && std::memchr(into, '\0', got) != nullptr &&
        LooksLikeUtf16(path_, *events_)) {
        throw LooksLikeUtf16Failure(path_);
    }
    rawAt_ += got;
    return got;
}

void InputText::Convert(InputEncoding encoding, bool marked, TextPlace place) {
    mode_ = deferred_ && encoding == InputEncoding::kUtf8 ? Mode::kUndecoded : Mode::kConverted;
    encoding_ = encoding;
    marked_ = marked;
    converter_ = InputConverter(encoding, path_, marked, place);
}

InputConverter InputText::Decoder(std::uint64_t textStart) const {
    InputConverter decoder(InputEncoding::kUtf8, path_, marked_);
    if (textStart > 0) {
        const std::uint64_t mark = marked_ ? kByteOrderMark.size() : 0;
        // Asked on the thread that decodes the chunk, maybe while another
        // thread decodes another one: the chunk reader's events take any
        // thread (relayed_events.h).
        decoder.CountLinesBefore([this, at = mark + textStart] {
            return PlaceAfter(file_, path_, at, *events_).line - 1;
        });
    }
    return decoder;
}

void InputText::ThrowChange() const {
    const std::uint64_t line = PlaceAfter(file_, path_, judge_.ChangeOffset(), *events_).line;
    throw EncodingChangeFailure(path_, line, judge_.ChangedToUtf8());
}

void InputText::Tell() {
    if (told_) return;
    told_ = true;
    EncodingNotice notice;
    if (mode_ == Mode::kConverted || mode_ == Mode::kUndecoded) {
        notice = bothNotice_;
        notice.path = path_;
        notice.encoding = encoding_;
    } else if (bothNotice_.validAsBoth) {
        notice = bothNotice_;
    } else {
        return;
    }
    if (!deferred_) {
        events_->InputRead(notice);
        return;
    }
    // Read on one of the job's threads: told on the job's own, in order.
    heldNotice_ = std::move(notice);
    held_ = true;
}

void InputText::TellHeld() {
    if (!held_) return;
    held_ = false;
    events_->InputRead(heldNotice_);
}

std::string_view InputText::JudgePiece(const char* piece, std::size_t got) {
    const std::string_view text = TextPart(piece, got);
    judge_.Add(text);
    // The text ends at the end of the file or at its first NUL.
    if (got == 0 || text.size() < got) {
        judge_.Finish();
        judged_ = true;
    }
    return text;
}

std::size_t InputText::ReadJudged(char* into, std::size_t size) {
    const std::size_t got = ReadRaw(into, size);
    if (!judged_) {
        JudgePiece(into, got);
        if (judge_.Changed()) ThrowChange();
    }
    if (got == 0) Tell();
    return got;
}

void InputText::Decide(const char* piece, std::size_t size) {
    // Lines valid as both so far: the first evidence ahead, or the whole
    // text, tells.
    const EncodingJudge ahead = judged_ ? judge_ : JudgeAhead(file_, path_, *events_);
    // A change from UTF-8 is met by the conversion, in its place.
    if (ahead.Changed() && ahead.ChangedToUtf8()) {
        const std::uint64_t line = PlaceAfter(file_, path_, ahead.ChangeOffset(), *events_).line;
        throw EncodingChangeFailure(path_, line, true);
    }
    const bool utf8 = ahead.First() == EncodingJudge::Evidence::kUtf8;
    if (ahead.ValidAsBoth()) {
        bothNotice_ =
            BothNotice(path_, ahead, utf8,
                       PlaceAfter(file_, path_, ahead.FirstNonAsciiOffset(), *events_).line);
    }
    if (!utf8) {
        mode_ = Mode::kCp932;
        return;
    }
    if (deferred_) {
        Convert(InputEncoding::kUtf8, false, {});
        return;
    }
    Convert(InputEncoding::kUtf8, false, PlaceAfter(file_, path_, delivered_, *events_));
    raw_.assign(piece, size);
}

void InputText::RefuseUtf16First(const EFOpenError& failure, bool inOpening) const {
    // A text without a mark whose opening looks like UTF-16 is refused as
    // such before any failure of its encoding, as the whole-file reader
    // judges the opening first.
    using Kind = EncodingFailure::Kind;
    const Kind kind = failure.Detail().encoding.kind;
    if (!marked_ && inOpening && kind != Kind::kNone && kind != Kind::kLooksLikeUtf16 &&
        LooksLikeUtf16(path_, *events_)) {
        throw LooksLikeUtf16Failure(path_);
    }
}

void InputText::RefuseDecodedAsUtf16(const EFOpenError& failure, std::uint64_t textStart) const {
    // The bytes were read before they were decoded: where they start in the
    // opening, the reading that converts as it reads would have met the
    // failure there.
    const std::uint64_t mark = marked_ ? kByteOrderMark.size() : 0;
    RefuseUtf16First(failure, mark + textStart < kOpeningBytes);
}

std::size_t InputText::Read(char* into, std::size_t size) {
    try {
        return ReadPiece(into, size);
    } catch (const EFOpenError& failure) {
        RefuseUtf16First(failure, rawAt_ <= kOpeningBytes);
        throw;
    }
}

std::size_t InputText::ReadPiece(char* into, std::size_t size) {
    if (size == 0) return 0;
    if (mode_ == Mode::kCp932) return ReadJudged(into, size);
    if (mode_ == Mode::kConverted) return ReadConverted(into, size);
    if (mode_ == Mode::kUndecoded) return ReadRaw(into, size);
    const std::size_t got = ReadRaw(into, size);
    const std::string_view text = JudgePiece(into, got);
    // A change from UTF-8 is met by the conversion, in its place.
    if (judge_.Changed() && judge_.ChangedToUtf8()) ThrowChange();
    switch (judge_.First()) {
        case EncodingJudge::Evidence::kCp932:
            mode_ = Mode::kCp932;
            if (judged_) Tell();
            return got;
        case EncodingJudge::Evidence::kUtf8:
            // A line valid as both: whether all are, the look ahead tells.
            if (!judge_.Strict()) break;
            if (deferred_) {
                Convert(InputEncoding::kUtf8, false, {});
                return got;
            }
            Convert(InputEncoding::kUtf8, false, PlaceAfter(file_, path_, delivered_, *events_));
            raw_.assign(into, got);
            return ReadConverted(into, size);
        case EncodingJudge::Evidence::kNone:
            break;
    }
    if (!judge_.AnyNonAscii()) {
        // ASCII reads alike either way.
        delivered_ += text.size();
        if (judged_) mode_ = Mode::kCp932;
        return got;
    }
    Decide(into, got);
    if (mode_ == Mode::kUndecoded) return got;
    if (mode_ == Mode::kConverted) return ReadConverted(into, size);
    if (judged_ || got == 0) Tell();
    return got;
}

std::size_t InputText::ReadConverted(char* into, std::size_t size) {
    while (outAt_ == out_.size()) {
        out_.clear();
        outAt_ = 0;
        if (converter_.Ended()) {
            Tell();
            return 0;
        }
        if (!rawEnded_) {
            const std::size_t kept = raw_.size();
            raw_.resize(kept + size);
            const std::size_t got = ReadRaw(raw_.data() + kept, raw_.size() - kept);
            raw_.resize(kept + got);
            rawEnded_ = got == 0;
        }
        if (raw_.empty()) {
            Tell();
            return 0;
        }
        out_.resize(raw_.size());
        const InputConverter::Step step =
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
