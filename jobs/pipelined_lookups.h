// The lines of a file, each read into a record that names what to look up in
// a name list, handed out one at a time in line order while the lookups of
// the lines after it are already under way: a batch of lines is read ahead
// and their lookups' memory loads started (TLineList::PrefetchName) before
// the first of them is handled, so that a lookup in a large list no longer
// waits for memory one line after another. A job's rule is then the body of
// a plain loop:
//
//     auto lines = PipelinedLookups<StatRecord>(input, names, LookAhead::NameLineAndText,
//                                               [](StatRecord& stat, std::string_view line) {...});
//     while (const auto* line = lines.Next()) { ... line->record ... line->hash ... }
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "jobs/look_ahead.h"
#include "records/errors.h"
#include "records/line_list.h"
#include "records/line_reader.h"

namespace mobconv {

// Lines read ahead at once: at least kPlaceAhead, since reading a line starts
// the load of its name's place.
inline constexpr std::size_t kLineBatch = 16;
static_assert(kLineBatch > kPlaceAhead);

// Which of a lookup's loads are started ahead: the name's index entry alone,
// or also the slot and the text that it leads to (look_ahead.h), for a job
// whose every line finds its name in a list that it does not change much as
// it goes.
enum class LookAhead { Name, NameLineAndText };

template <class Record, class Read>
class LineLookups {
  public:
    // One line as the job handles it: what `read` kept of it, and the hash of
    // the name it gave (meaningless when it gave none).
    struct Line {
        Record record;
        list::KeyHash hash{};
        bool hasName = false;
    };

    LineLookups(LineReader& reader, const TLineList& list, LookAhead ahead, Read read)
        : reader_(reader), list_(list), ahead_(ahead), read_(std::move(read)) {}
    LineLookups(const LineLookups&) = delete;
    LineLookups& operator=(const LineLookups&) = delete;

    // The next line, or nullptr after the last. A read failure met while a
    // batch was read ahead is raised after the lines before it were handed
    // out, as reading line by line would raise it.
    const Line* Next() {
        while (next_ == filled_) {
            if (failure_) std::rethrow_exception(failure_);
            if (ended_) return nullptr;
            Fill();
        }
        const std::size_t slot = next_++;
        if (ahead_ == LookAhead::NameLineAndText)
            LoadAhead(list_, static_cast<std::ptrdiff_t>(slot), filled_, kLineAndTextLoads,
                      HashAt());
        return &lines_[slot];
    }

  private:
    // Reads the next batch; `read` sees each line first and must keep what it
    // needs of it, since the view lasts only until the next line is read.
    void Fill() {
        filled_ = 0;
        next_ = 0;
        std::string_view text;
        for (; filled_ < kLineBatch; ++filled_) {
            try {
                if (!reader_.Next(text)) break;
            } catch (const Exception&) {
                failure_ = std::current_exception();
                break;
            }
            Line& line = lines_[filled_];
            const std::optional<std::string_view> name = read_(line.record, text);
            line.hasName = name.has_value();
            if (name) line.hash = list_.PrefetchName(*name);
        }
        ended_ = filled_ < kLineBatch;
        if (ahead_ == LookAhead::NameLineAndText)
            LoadFirst(list_, filled_, kLineAndTextLoads, HashAt());
    }

    // The hash of a line's name for the look-ahead, nullptr for a line that has none.
    auto HashAt() const {
        return [this](std::size_t slot) -> const list::KeyHash* {
            return lines_[slot].hasName ? &lines_[slot].hash : nullptr;
        };
    }

    LineReader& reader_;
    const TLineList& list_;
    const LookAhead ahead_;
    Read read_;
    std::array<Line, kLineBatch> lines_{};
    std::size_t filled_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;
    std::exception_ptr failure_;
};

// The lines of `reader` as `Record`s: `read(record, line)` keeps what the job
// needs of the line and gives the name to look up in `list`, or nullopt for
// none.
template <class Record, class Read>
LineLookups<Record, Read> PipelinedLookups(LineReader& reader, const TLineList& list,
                                           LookAhead ahead, Read read) {
    return LineLookups<Record, Read>(reader, list, ahead, std::move(read));
}

}  // namespace mobconv
