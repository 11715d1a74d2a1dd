// The name-list builder's rule, record by record, which its one-thread and
// its threaded paths share, and the guess that sizes the list as it grows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/errors.h"
#include "records/file_system.h"
#include "records/line_list.h"

namespace mobconv {

// The result's index is sized from the number of lines that the source will
// about give (its size over the mean length of the lines read so far), so
// that it does not grow by doubling: each doubling copies the whole table
// and, for a moment, holds the old one beside the new. The guess is made
// after 4096 lines and again after every sixteen times as many, and never
// reserves more than sixteen times the lines read: a source whose first
// lines are much shorter than the rest would else reserve a table many
// times too large, whose sparse entries still cost whole pages.
class LineCountGuess {
  public:
    // Only a hint: without a size, the list grows as it must. A wait for the
    // source held by another program is told to `events`.
    LineCountGuess(const std::string& path, platform::WaitEvents& events)
        : fileSize_(fs::SizeHint(path, events)) {}

    // Counts `lines` lines of `bytes` bytes in all; gives a new guess when
    // they reach the next checkpoint, else 0.
    std::size_t Count(std::uint64_t lines, std::uint64_t bytes) {
        bytes_ += bytes + 2 * lines;  // CR LF, the usual break
        lines_ += lines;
        if (lines_ < checkpoint_) return 0;
        while (checkpoint_ <= lines_) checkpoint_ *= kStep;
        const std::uint64_t guess =
            fileSize_ / bytes_ * lines_ + fileSize_ % bytes_ * lines_ / bytes_;
        return static_cast<std::size_t>(std::min(guess + guess / 32, lines_ * kStep));
    }

  private:
    static constexpr std::uint64_t kStep = 16;
    std::uint64_t fileSize_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t lines_ = 0;
    std::uint64_t checkpoint_ = 4096;
};

// The rule, record by record in line order: an empty line is no record; a
// record stores field 2 as the value of field 1, and field 2 is read first,
// so that a short record always fails on index 2.
class NameStore {
  public:
    // The fields a record is read to: fields 1 and 2 are all that is wanted.
    static constexpr std::size_t kFieldsRead = 3;

    NameStore(const std::string& sourcePath, TLineList& result,
              platform::WaitEvents& events = platform::NoWaitEvents())
        : lineCount_(sourcePath, events), result_(result) {}

    // Lines of `bytes` bytes in all, before the records they hold.
    void CountLines(std::uint64_t lines, std::uint64_t bytes) {
        if (const std::size_t guess = lineCount_.Count(lines, bytes)) result_.ReserveLines(guess);
    }
    // A record read to `fieldCount` fields, at most kFieldsRead: `name` and
    // `value` are its fields 1 and 2 when it has them.
    void Store(std::size_t fieldCount, std::string_view name, std::string_view value,
               list::KeyHash nameHash) {
        Count(fieldCount);
        result_.StoreValue(name, value, nameHash);
    }
    // The same for a record whose line the caller built from its fields 1
    // and 2 in bytes the result adopted (TLineList::StoreBuiltLine); `built`
    // is looked at only when the record has them.
    void Store(std::size_t fieldCount, const TLineList::BuiltLine& built, list::KeyHash nameHash) {
        Count(fieldCount);
        result_.StoreBuiltLine(built, nameHash);
    }
    std::int64_t RecordsRead() const { return recordsRead_; }

  private:
    void Count(std::size_t fieldCount) {
        ++recordsRead_;
        if (fieldCount < kFieldsRead) throw ListIndexFailure(2);
    }

    LineCountGuess lineCount_;
    TLineList& result_;
    std::int64_t recordsRead_ = 0;
};

}  // namespace mobconv
