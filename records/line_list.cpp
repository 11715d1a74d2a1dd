/*
 * Keeps an ordered list of lines as 8-byte slots that point into an arena, with two lazily built
 * hash indexes from a name or a whole line to slot numbers. New lines pass through AddSlot, which
 * also tells whichever indexes exist; a store to a known name rewrites its slot instead. A delete
 * leaves a hole, and closing the holes renumbers the slots and drops both indexes, even inside
 * const methods. A slot number or index place is therefore good just until the next such change.
 */
#include "records/line_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "records/errors.h"
#include "records/file_system.h"
#include "records/list/line_count_guess.h"
#include "records/text/bytes.h"
#include "records/text/code_page.h"
#include "records/text/line_split.h"
#include "records/text/record_scan.h"
#include "records/text_input.h"

namespace mobconv {
namespace {

// Lists are indexed with 32-bit signed integers.
void CheckRoomForOneMore(std::size_t size) {
    // The check runs before the push and counts holes too, so the highest slot number is
    // 2147483646 and a full list's count still fits the signed index.
    if (size >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("line list too long");
    }
}

// The name of a line: its text before its first "=", if it has one.
bool NameOf(std::string_view line, std::string_view& name) {
    // "A=B=C" has the name "A", and "=x" an empty name that still counts as one. Without a
    // separator `name` is left as it was.
    const std::size_t sep = text::FindNameSeparator(line);
    if (sep == std::string_view::npos) return false;
    name = line.substr(0, sep);
    return true;
}

}  // namespace

TLineList::TLineList(const TLineList& other) {
    // The views must not point into the other list's arena, so each live line's bytes are stored
    // again. Holes and indexes stay behind, and slot numbers may differ from the source's.
    for (const Slot& slot : other.slots_) {
        if (!slot.Deleted()) AddSlot(arena_.Store(other.TextOf(slot)));
    }
}

TLineList& TLineList::operator=(const TLineList& other) {
    if (this != &other) {
        // The copy is complete before the noexcept move, so running out of memory leaves this list
        // as it was.
        TLineList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TLineList::Slot TLineList::MakeSlot(std::string_view text) {
    // A slot holds up to 32766 bytes of text; from 32767 on, the size field is the mark for a long
    // line and the address bits hold its place in longLines_. Deleting or replacing such a line
    // leaves its entry there, so the places of the others hold.
    if (Slot::Fits(text)) return Slot::Short(text);
    longLines_.push_back(text);
    return Slot::Long(longLines_.size() - 1);
}

void TLineList::Reset() {
    slots_.clear();
    longLines_.clear();
    holes_ = 0;
    names_.reset();
    wholeLines_.reset();
    reserved_ = 0;
    arena_.Clear();
}

bool TLineList::NameMatches(const void* owner, std::int32_t slot, std::string_view name) {
    // The owner comes from a matcher made from `this` at each call, so an index that a move
    // carried to another list reads that list's lines.
    const std::string_view line = static_cast<const TLineList*>(owner)->TextAt(slot);
    // For the name "AB", "ab=1" has its "=" at offset 2 and goes on to the comparison, while
    // "ABC=1" fails there at once. The size test must come first, or a short line would be read
    // past its end.
    if (text::SeparatorFollows(name)) {
        // A line whose first bytes match such a name has them without an "="
        // or a lead byte: its name ends where an "=" follows them.
        return line.size() > name.size() && line[name.size()] == text::kNameSeparator &&
               text::NamesMatch(line.substr(0, name.size()), name);
    }
    std::string_view own;
    return NameOf(line, own) && text::NamesMatch(own, name);
}

bool TLineList::WholeLineMatches(const void* owner, std::int32_t slot, std::string_view line) {
    return text::NamesMatch(static_cast<const TLineList*>(owner)->TextAt(slot), line);
}

void TLineList::ReserveLines(std::size_t count, int threads) {
    // The count is kept even when no index exists yet, so that one built later starts at the
    // expected size.
    if (count <= slots_.size()) return;
    reserved_ = count;
    slots_.reserve(count, threads > 1 ? threads : 0);
    if (names_) names_->Reserve(count, threads);
    if (wholeLines_) wholeLines_->Reserve(count, threads);
}

void TLineList::AddSlot(std::string_view stored, const NamePlace* placed) {
    CheckRoomForOneMore(slots_.size());
    const auto slot = static_cast<std::int32_t>(slots_.size());
    // Pushed before the indexes are told, because their matchers read a line through its slot.
    slots_.push_back(MakeSlot(stored));
    std::string_view name;
    // Here the name's length is known from the search, so the line's bytes are not scanned for a
    // separator.
    if (names_ && placed && placed->separatorFollows) {
        names_->AddAt(stored.substr(0, placed->size), placed->place, slot, NameKeys());
    } else if (names_ && NameOf(stored, name)) {
        // The search made for the stored name holds, unless the line's name
        // is only a part of it (a name with an "=" in it).
        if (placed && name.size() == placed->size) {
            names_->AddAt(name, placed->place, slot, NameKeys());
        } else {
            // The name "A=B" with the value "1" is stored as "A=B=1", whose name is "A": size 1
            // against 3, so the place found for "A=B" is of no use.
            names_->Add(name, slot, NameKeys());
        }
    }
    if (wholeLines_) wholeLines_->Add(stored, slot, WholeLineKeys());
}

void TLineList::CloseHoles() const {
    // Without holes nothing is touched and both indexes survive.
    if (holes_ == 0) return;
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                [](const Slot& slot) { return slot.Deleted(); }),
                 slots_.end());
    // Slot numbers changed: the indexes are built again when next needed.
    holes_ = 0;
    names_.reset();
    wholeLines_.reset();
}

const list::LineIndex& TLineList::BuildNameIndex(int threads) const {
    // The fill below does not test for deleted slots, and a deleted slot still yields its text, so
    // an open hole would be indexed as a live line.
    CloseHoles();
    auto index = std::make_unique<list::LineIndex>(std::max(slots_.size(), reserved_), threads);
    index->AddAll(
        slots_.size(),
        [this](std::size_t i, std::string_view& name) { return NameOf(TextOf(slots_[i]), name); },
        NameKeys());
    // Installed once filled: an exception on the way leaves "not built", not half an index.
    names_ = std::move(index);
    return *names_;
}

const list::LineIndex& TLineList::WholeLineIndex() const {
    if (!wholeLines_) {
        // This may drop the name index as well, so a reference to it taken earlier must not be
        // used afterwards.
        CloseHoles();
        auto index = std::make_unique<list::LineIndex>(std::max(slots_.size(), reserved_));
        index->AddAll(
            slots_.size(),
            [this](std::size_t i, std::string_view& line) {
                line = TextOf(slots_[i]);
                return true;
            },
            WholeLineKeys());
        wholeLines_ = std::move(index);
    }
    return *wholeLines_;
}

void TLineList::LoadLines(const std::string& path, JobEvents& events) {
    fs::FileText text = ReadInputText(path, events);
    TLineList loaded;
    try {
        // The lines become views into the adopted file bytes. All this happens in a separate list,
        // which is what leaves the current lines unchanged on failure.
        loaded.SplitLinesInPlace(loaded.arena_.Adopt(std::move(text.bytes), text.size));
    } catch (const std::length_error&) {
        throw OpenFailure(path, fs::FailureText(platform::SystemError::FileTooLarge()),
                          fs::ReasonOf(platform::SystemError::FileTooLarge()));
    } catch (const std::bad_alloc&) {
        throw OpenFailure(path, fs::FailureText(platform::SystemError::OutOfMemory()),
                          fs::ReasonOf(platform::SystemError::OutOfMemory()));
    }
    *this = std::move(loaded);
}

void TLineList::SaveLines(const std::string& path, JobEvents& events) const {
    // Written line by line through the replacer's buffer: no joined copy.
    fs::FileReplacer file(path, events);
    // Holes are skipped, not closed, so saving costs no index.
    for (const Slot& slot : slots_) {
        if (slot.Deleted()) continue;
        file.Write(TextOf(slot));
        file.Write("\r\n");
    }
    file.Commit();
}

std::int32_t TLineList::LineCount() const {
    return static_cast<std::int32_t>(slots_.size() - holes_);
}

std::string TLineList::LineAt(std::int32_t index) const { return std::string(LineView(index)); }

std::string_view TLineList::LineView(std::int32_t index) const {
    // LineCount leaves out holes, so the range is right before they are closed: 5 slots with 2
    // holes accept 0 to 2. Afterwards the index is also the slot number.
    if (index < 0 || index >= LineCount()) throw ListIndexFailure(index);
    CloseHoles();
    return TextAt(index);
}

std::int32_t TLineList::AppendLine(std::string_view text) {
    // A line index, not a slot number: with 3 slots and 1 hole the new line gets slot 3 but index
    // 2, where it lands once the hole closes.
    const std::int32_t index = LineCount();
    AddSlot(arena_.Store(text));
    return index;
}

std::int32_t TLineList::FindLine(std::string_view text) const {
    // Slot numbers are line indexes only while no deleted line leaves a hole.
    CloseHoles();
    return WholeLineIndex().First(text, WholeLineKeys());
}

std::string TLineList::JoinLines() const {
    std::size_t size = 0;
    for (const Slot& slot : slots_) size += slot.Deleted() ? 0 : TextOf(slot).size() + 2;
    std::string text;
    text.reserve(size);
    for (const Slot& slot : slots_) {
        if (slot.Deleted()) continue;
        text += TextOf(slot);
        text += "\r\n";
    }
    return text;
}

void TLineList::SplitLines(std::string_view text) {
    TLineList split;
    // The text is copied before the old arena goes, so it may be a view into this list.
    split.SplitLinesInPlace(split.arena_.Store(text.substr(0, text::TextLength(text))));
    *this = std::move(split);
}

void TLineList::SplitLinesInPlace(std::string_view stored) {
    // The slots of a large text sized as its lines come, not by doubling:
    // each doubling copies them all into fresh pages.
    list::LineCountGuess lines(stored.size());
    text::ForEachLine(stored, [&](std::string_view line) {
        if (const std::size_t guess = lines.Count(1, line.size())) ReserveLines(guess);
        AddSlot(line);
    });
}

void TLineList::SplitRecord(std::string_view text) {
    // Callers only ever hold copies of our lines, so `text` never points
    // into the arena that Reset() recycles.
    Reset();
    // The fields never hold more bytes than the text: write them straight
    // into one stretch of the arena.
    char* const base = arena_.Room(text.size() + 1 + text::kScanSlack);
    char* const end = text::ScanRecord(text, base, [this](char* begin, char* fieldEnd) {
        // The slot points into arena bytes not yet claimed, so nothing else may take room from the
        // arena until Extend below. AddSlot takes none.
        AddSlot(std::string_view(begin, static_cast<std::size_t>(fieldEnd - begin)));
        return fieldEnd;
    });
    arena_.Extend(static_cast<std::size_t>(end - base));
    arena_.Finish();
}

std::string TLineList::JoinRecord() const {
    // The join walks the slots without a test for deleted ones.
    CloseHoles();
    return text::JoinRecordFields(slots_, [this](const Slot& slot) { return TextOf(slot); });
}

std::int32_t TLineList::FindNameSlot(std::string_view name) const {
    return NameIndex().First(name, NameKeys());
}

list::KeyHash TLineList::PrefetchName(std::string_view name) const {
    const list::KeyHash hash = NameHash(name);
    PrefetchNamePlace(hash);
    return hash;
}

void TLineList::PrefetchNamePlace(list::KeyHash nameHash) const { NameIndex().Prefetch(nameHash); }

void TLineList::IndexNames(int threads) const {
    if (!names_) BuildNameIndex(threads);
}

void TLineList::PrefetchNameLine(list::KeyHash nameHash) const {
    // Found by the hash alone, with no name compared, so it may be another name's line. That is
    // harmless for a prefetch but no answer to a lookup.
    const std::int32_t slot = NameIndex().LikelyFirst(nameHash);
    if (slot >= 0) __builtin_prefetch(&slots_[static_cast<std::size_t>(slot)]);
}

void TLineList::PrefetchNameText(list::KeyHash nameHash) const {
    const std::int32_t slot = NameIndex().LikelyFirst(nameHash);
    if (slot >= 0) __builtin_prefetch(TextAt(slot).data());
}

std::string TLineList::LookupValue(std::string_view name) const {
    return ValueAt(name, FindNameSlot(name));
}

std::string TLineList::TakeValue(std::string_view name, list::KeyHash nameHash) {
    const list::LineIndex::Place place = NameIndex().Search(name, nameHash, NameKeys());
    // Copied out before the delete; the place stays good because nothing changes the index in
    // between.
    std::string value = ValueAt(name, names_->FirstAt(place));
    StoreValueAt(name, "", place);
    return value;
}

std::string TLineList::ValueAt(std::string_view name, std::int32_t slot) const {
    if (slot < 0) return {};
    // "AB=xy" with the name "AB" gives the text from offset 3, "xy". The slot must be one found
    // for this very name.
    return std::string(TextAt(slot).substr(name.size() + 1));
}

bool TLineList::HasValue(std::string_view name, list::KeyHash nameHash) const {
    const list::LineIndex& names = NameIndex();
    const std::int32_t slot = names.FirstAt(names.Search(name, nameHash, NameKeys()));
    // The line is the name, the separator and the value.
    return slot >= 0 && TextAt(slot).size() > name.size() + 1;
}

void TLineList::StoreValue(std::string_view name, std::string_view value) {
    StoreValueAt(name, value, NameIndex().Search(name, NameKeys()));
}

void TLineList::StoreValue(std::string_view name, std::string_view value, list::KeyHash nameHash) {
    StoreValueAt(name, value, NameIndex().Search(name, nameHash, NameKeys()));
}

void TLineList::StoreValueAt(std::string_view name, std::string_view value,
                             list::LineIndex::Place place) {
    if (value.empty()) {
        DropFirstNameAt(place);
        return;
    }
    char* const line = arena_.Room(name.size() + 1 + value.size());
    text::bytes::Copy(line, name.data(), name.size());
    line[name.size()] = text::kNameSeparator;
    text::bytes::Copy(line + name.size() + 1, value.data(), value.size());
    arena_.Extend(name.size() + 1 + value.size());
    // When a line is replaced, its old bytes stay in the arena, so repeated stores to one name
    // keep using memory.
    PlaceLine(arena_.Finish(), {name.size(), place, text::SeparatorFollows(name)});
}

void TLineList::AdoptBytes(platform::MemoryBlock bytes) {
    // Read ahead of the call, since arguments have no fixed order of evaluation and the block may
    // already be moved from.
    const std::size_t size = bytes.size();
    arena_.Adopt(std::move(bytes), size);
}

void TLineList::StoreBuiltLine(const BuiltLine& built, list::KeyHash nameHash) {
    const std::string_view name = built.line.substr(0, built.nameSize);
    const list::LineIndex::Place place = NameIndex().Search(name, nameHash, NameKeys());
    // An empty value, as in "AB=" with 3 = 2 + 1 bytes, deletes as it does in StoreValueAt.
    if (built.line.size() == built.nameSize + 1) {
        DropFirstNameAt(place);
        return;
    }
    PlaceLine(built.line, {built.nameSize, place, built.separatorFollows});
}

void TLineList::DropFirstNameAt(list::LineIndex::Place place) {
    const std::int32_t slot = names_->FirstAt(place);
    if (slot < 0) return;
    Slot& line = slots_[static_cast<std::size_t>(slot)];
    names_->DropFirstAt(place);
    // A line equal to this one has the same name, so none can stand before the first line of that
    // name: the first match dropped here is this slot.
    if (wholeLines_) wholeLines_->DropFirst(TextOf(line), WholeLineKeys());
    line.Delete();
    // Erasing the slot instead would shift all later ones and make the numbers in both indexes
    // wrong.
    ++holes_;
}

void TLineList::PlaceLine(std::string_view stored, const NamePlace& placed) {
    const std::int32_t slot = names_->FirstAt(placed.place);
    if (slot < 0) {
        AddSlot(stored, &placed);
        return;
    }
    // In place: same name under the comparison, so the name index holds; the
    // whole-line index does not, and is built again when next needed.
    slots_[static_cast<std::size_t>(slot)] = MakeSlot(stored);
    wholeLines_.reset();
}

}  // namespace mobconv
