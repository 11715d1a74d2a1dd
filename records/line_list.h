// TLineList: the one list type of every job. It is an ordered, never sorted
// list of byte strings (code page 932) that allows duplicates, and it serves as
// a line list (the lines of a text file), a comma record (the fields of one
// line) and a name list (NAME=VALUE lines looked up by name, ASCII letters
// compared without regard to case, the first match in line order deciding).
//
// Lookups by name and by whole line go through hash indexes that are built on
// first use and kept up to date, so a job costs time linear in its input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/job_events.h"
#include "records/list/line_arena.h"
#include "records/list/line_index.h"
#include "records/list/slot_array.h"
#include "records/platform/memory_block.h"

namespace mobconv {

class TLineList {
  public:
    TLineList() = default;
    TLineList(const TLineList& other);
    TLineList& operator=(const TLineList& other);
    TLineList(TLineList&&) noexcept = default;
    TLineList& operator=(TLineList&&) noexcept = default;

    // Replaces all lines with the lines of the file. Throws EFOpenError; the
    // list is unchanged then. How it read the file is told to `events`
    // (text_input.h).
    void LoadLines(const std::string& path, JobEvents& events = NoJobEvents());
    // Replaces the file atomically with JoinLines(). Throws EFCreateError when
    // the file cannot be created or replaced, EWriteError on a short write; an
    // earlier file of that name is untouched either way.
    // A wait for a held file is told to `events`.
    void SaveLines(const std::string& path, JobEvents& events = NoJobEvents()) const;

    std::int32_t LineCount() const;
    // Throws EStringListError when the index is out of range.
    std::string LineAt(std::int32_t index) const;
    // The same as a view into the list, valid until the list next changes.
    std::string_view LineView(std::int32_t index) const;
    // Returns the index of the new line.
    std::int32_t AppendLine(std::string_view text);
    // Index of the first line equal to `text` under the name comparison, or -1.
    std::int32_t FindLine(std::string_view text) const;

    // Every line followed by CR LF.
    std::string JoinLines() const;
    // Lines end at CR LF, a lone CR or a lone LF; the first NUL ends the text.
    void SplitLines(std::string_view text);

    // Fields of a comma record: blanks (0x01-0x20) separate, quotes enclose.
    void SplitRecord(std::string_view text);
    std::string JoinRecord() const;

    // Value of the first line of that name, or the empty text.
    std::string LookupValue(std::string_view name) const;
    // Whether that value is not empty, with the name's hash that
    // PrefetchName gave for it: no text is built, no hash computed again.
    bool HasValue(std::string_view name, list::KeyHash nameHash) const;
    // LookupValue, then StoreValue of the empty value (the first line of that
    // name deleted), with one search of the name index.
    std::string TakeValue(std::string_view name, list::KeyHash nameHash);
    // Rewrites the first line of that name in place, appends a new line, or
    // deletes the first line of that name when the value is empty.
    void StoreValue(std::string_view name, std::string_view value);
    // The same with the name's hash that PrefetchName gave for it.
    void StoreValue(std::string_view name, std::string_view value, list::KeyHash nameHash);
    // For a job that builds its NAME=VALUE lines itself, on other threads:
    // the list takes over `bytes`, and the lines built in them stay where
    // they are. StoreBuiltLine then stores such a line as StoreValue stores
    // its name and value, without copying it and without reading its bytes
    // when its name is new.
    void AdoptBytes(platform::MemoryBlock bytes);
    struct BuiltLine {
        std::string_view line;  // the name, "=" and the value, in adopted bytes
        std::size_t nameSize;
        bool separatorFollows;  // text::SeparatorFollows of the name
    };
    void StoreBuiltLine(const BuiltLine& built, list::KeyHash nameHash);
    // Only a hint, for a job that knows about how many lines the list will
    // hold: makes room for them and their indexes at once, their pages made
    // on `threads` threads when that is more than one (the job's own, which
    // wait for this meanwhile).
    void ReserveLines(std::size_t count, int threads = 1);
    // Only a hint, for a job that knows the names it will look up or store
    // next: starts loading their place in the name index. Gives the name's
    // hash, for a store of the same name.
    list::KeyHash PrefetchName(std::string_view name) const;
    // The next steps, each a little later than the one before: start
    // loading the slot of the name's line, then the line's bytes.
    void PrefetchNameLine(list::KeyHash nameHash) const;
    void PrefetchNameText(list::KeyHash nameHash) const;
    // The hash that PrefetchName gives, computed alone: it reads nothing of
    // the list, so any thread may compute it; and the prefetch of the name
    // index with it.
    static list::KeyHash NameHash(std::string_view name) { return list::LineIndex::HashOf(name); }
    void PrefetchNamePlace(list::KeyHash nameHash) const;
    // Builds the name index now, so that HasValue after it only reads the
    // list: several threads may then call it at once, as long as none
    // changes the list. The index's table gets its pages on `threads`
    // threads (the job's own, which wait for this meanwhile).
    void IndexNames(int threads = 1) const;

  private:
    // Lines are views into the arena; a deleted line stays as a hole until
    // the next access by position closes the holes.
    // 8 bytes, so that a million lines cost 8 MB: the line's address in the
    // low 48 bits (every user-space address fits there on the systems we
    // build for), its size in the next 15, the deleted mark in the top bit.
    // A line of kLongLine bytes or more, or at an address that does not fit,
    // is kept whole in longLines_, and its slot holds its place there.
    class Slot {
      public:
        static constexpr unsigned kAddressBits = 48;
        static constexpr std::uint64_t kLongLine = (std::uint64_t{1} << 15) - 1;
        static bool Fits(std::string_view text) {
            return text.size() < kLongLine &&
                   (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text.data())) >>
                    kAddressBits) == 0;
        }
        static Slot Short(std::string_view text) {
            return Slot(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text.data())) |
                        static_cast<std::uint64_t>(text.size()) << kAddressBits);
        }
        static Slot Long(std::size_t place) {
            return Slot(static_cast<std::uint64_t>(place) | kLongLine << kAddressBits);
        }
        bool IsLong() const { return Size() == kLongLine; }
        std::size_t LongPlace() const { return static_cast<std::size_t>(bits_ & kAddressMask); }
        std::string_view ShortText() const {
            return {
                reinterpret_cast<const char*>(static_cast<std::uintptr_t>(bits_ & kAddressMask)),
                static_cast<std::size_t>(Size())};
        }
        bool Deleted() const { return (bits_ & kDeleted) != 0; }
        void Delete() { bits_ |= kDeleted; }

      private:
        explicit Slot(std::uint64_t bits) : bits_(bits) {}
        std::uint64_t Size() const { return (bits_ >> kAddressBits) & kLongLine; }
        static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kAddressBits) - 1;
        static constexpr std::uint64_t kDeleted = std::uint64_t{1} << 63;
        std::uint64_t bits_;
    };
    Slot MakeSlot(std::string_view text);
    std::string_view TextOf(const Slot& slot) const {
        return slot.IsLong() ? longLines_[slot.LongPlace()] : slot.ShortText();
    }
    std::string_view TextAt(std::int32_t slot) const {
        return TextOf(slots_[static_cast<std::size_t>(slot)]);
    }

    void Reset();
    // Where the search for a name of that size ended in the name index.
    struct NamePlace {
        std::size_t size;
        list::LineIndex::Place place;
        bool separatorFollows;  // the stored line's name is the name searched
    };
    void AddSlot(std::string_view stored, const NamePlace* placed = nullptr);
    void StoreValueAt(std::string_view name, std::string_view value, list::LineIndex::Place place);
    // The first line of the name whose search ended at `placed.place`
    // replaced with `stored`, or `stored` appended when there is none.
    void PlaceLine(std::string_view stored, const NamePlace& placed);
    void DropFirstNameAt(list::LineIndex::Place place);
    void SplitLinesInPlace(std::string_view stored);
    void CloseHoles() const;
    // Slot of the first live line of that name, or -1.
    std::int32_t FindNameSlot(std::string_view name) const;
    // Built on the first call, then at hand without a call.
    const list::LineIndex& NameIndex() const { return names_ ? *names_ : BuildNameIndex(); }
    const list::LineIndex& BuildNameIndex(int threads = 1) const;
    const list::LineIndex& WholeLineIndex() const;
    // How the indexes match a key with a slot's line: its name, or all of it.
    static bool NameMatches(const void* owner, std::int32_t slot, std::string_view name);
    static bool WholeLineMatches(const void* owner, std::int32_t slot, std::string_view line);
    list::KeyMatcher NameKeys() const { return {this, &NameMatches}; }
    list::KeyMatcher WholeLineKeys() const { return {this, &WholeLineMatches}; }
    std::string ValueAt(std::string_view name, std::int32_t slot) const;

    list::LineArena arena_;
    mutable list::SlotArray<Slot> slots_;
    std::vector<std::string_view> longLines_;
    mutable std::size_t holes_ = 0;
    // Built on first use; empty pointers mean "not built".
    mutable std::unique_ptr<list::LineIndex> names_;
    mutable std::unique_ptr<list::LineIndex> wholeLines_;
    std::size_t reserved_ = 0;  // lines expected, for indexes built later
};

}  // namespace mobconv
