// The name-list builder's rule, record by record, which its one-thread and
// its threaded paths share, with the guess that sizes the list as it grows
// (records/list/line_count_guess.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/errors.h"
#include "records/file_system.h"
#include "records/line_list.h"
#include "records/list/line_count_guess.h"

namespace mobconv {

// The rule, record by record in line order: an empty line is no record; a
// record stores field 2 as the value of field 1, and field 2 is read first,
// so that a short record always fails on index 2.
class NameStore {
  public:
    // The fields a record is read to: fields 1 and 2 are all that is wanted.
    static constexpr std::size_t kFieldsRead = 3;

    // The source's size is only a hint for the guess: without it, the list
    // grows as it must. A wait for the source held by another program is
    // told to `events`. `threads`, the job's, make the pages of the room
    // reserved for the list.
    NameStore(const std::string& sourcePath, TLineList& result,
              platform::WaitEvents& events = platform::NoWaitEvents(), int threads = 1)
        : lineCount_(fs::SizeHint(sourcePath, events)), result_(result), threads_(threads) {}

    // Lines of `bytes` bytes in all, before the records they hold.
    void CountLines(std::uint64_t lines, std::uint64_t bytes) {
        if (const std::size_t guess = lineCount_.Count(lines, bytes))
            result_.ReserveLines(guess, threads_);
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

    list::LineCountGuess lineCount_;
    TLineList& result_;
    int threads_;
    std::int64_t recordsRead_ = 0;
};

}  // namespace mobconv
