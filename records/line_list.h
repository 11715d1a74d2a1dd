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

#include "records/list/line_arena.h"
#include "records/list/line_index.h"
#include "records/list/slot_array.h"

namespace mobconv {

class TLineList {
  public:
    TLineList() = default;
    TLineList(const TLineList& other);
    TLineList& operator=(const TLineList& other);
    TLineList(TLineList&&) noexcept = default;
    TLineList& operator=(TLineList&&) noexcept = default;

    // Replaces all lines with the lines of the file. Throws EFOpenError; the
    // list is unchanged then.
    void LoadLines(const std::string& path);
    // Replaces the file atomically with JoinLines(). Throws EFCreateError when
    // the file cannot be created or replaced, EWriteError on a short write; an
    // earlier file of that name is untouched either way.
    void SaveLines(const std::string& path) const;

    std::int32_t LineCount() const;
    // Throws EStringListError when the index is out of range.
    std::string LineAt(std::int32_t index) const;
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
    bool HasValue(std::string_view name, KeyHash nameHash) const;
    // Rewrites the first line of that name in place, appends a new line, or
    // deletes the first line of that name when the value is empty.
    void StoreValue(std::string_view name, std::string_view value);
    // The same with the name's hash that PrefetchName gave for it.
    void StoreValue(std::string_view name, std::string_view value, KeyHash nameHash);
    // Only a hint, for a job that knows about how many lines the list will
    // hold: makes room for them and their indexes at once.
    void ReserveLines(std::size_t count);
    // Only a hint, for a job that knows the names it will look up or store
    // next: starts loading their place in the name index. Gives the name's
    // hash, for a store of the same name.
    KeyHash PrefetchName(std::string_view name) const;
    // The second step, a little later: starts loading the line of the name.
    void PrefetchNameLine(std::string_view name) const;

  private:
    // Lines are views into the arena; a deleted line stays as a hole until
    // the next access by position closes the holes.
    // 16 bytes: a million lines cost 16 MB, not 24. No text is 2^63 bytes.
    struct Slot {
        explicit Slot(std::string_view text)
            : data(text.data()), size(text.size() & kSizeBits), deleted(0) {}
        std::string_view Text() const { return {data, static_cast<std::size_t>(size)}; }

        static constexpr std::uint64_t kSizeBits = ~std::uint64_t{0} >> 1;
        const char* data;
        std::uint64_t size : 63;
        std::uint64_t deleted : 1;
    };

    void Reset();
    // Where the search for a name of that size ended in the name index.
    struct NamePlace {
        std::size_t size;
        LineIndex::Place place;
    };
    void AddSlot(std::string_view stored, const NamePlace* placed = nullptr);
    void StoreValueAt(std::string_view name, std::string_view value, LineIndex::Place place);
    void SplitLinesInPlace(std::string_view stored);
    void CloseHoles() const;
    // Slot of the first live line of that name, or -1.
    std::int32_t FindNameSlot(std::string_view name) const;
    const LineIndex& NameIndex() const;
    const LineIndex& WholeLineIndex() const;

    LineArena arena_;
    mutable SlotArray<Slot> slots_;
    mutable std::size_t holes_ = 0;
    // Built on first use; empty pointers mean "not built".
    mutable std::unique_ptr<LineIndex> names_;
    mutable std::unique_ptr<LineIndex> wholeLines_;
    std::size_t reserved_ = 0;  // lines expected, for indexes built later
};

}  // namespace mobconv
