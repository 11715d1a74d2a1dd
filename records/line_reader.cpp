#include "records/line_reader.h"

#include <algorithm>
#include <cstring>

namespace mobconv {

LineReader::LineReader(const std::string& path, std::size_t pieceSize, JobEvents& events)
    : file_(path, events), pieceSize_(std::max<std::size_t>(pieceSize, 1)) {}

void LineReader::ReadMore() {
    if (cursor_.begin > 0) {
        std::memmove(buffer_.data(), buffer_.data() + cursor_.begin, end_ - cursor_.begin);
        end_ -= cursor_.begin;
        cursor_.scanned -= cursor_.begin;
        cursor_.begin = 0;
    }
    // A line longer than a piece makes the buffer grow, since its begun part is kept.
    if (buffer_.size() < end_ + pieceSize_) buffer_.resize(end_ + pieceSize_);
    const std::size_t got = file_.Read(buffer_.data() + end_, pieceSize_);
    complete_ = got == 0;
    end_ += got;
}

bool LineReader::Next(std::string_view& line) {
    for (;;) {
        switch (text::NextLine(std::string_view(buffer_.data(), end_), complete_, cursor_, line)) {
            case text::LineStep::kLine:
                return true;
            case text::LineStep::kEnd:
                // The text may end at a NUL, before the file does: then
                // the reading ends here, and how it read the file is told
                // here too.
                file_.RequireUnchanged();
                file_.TellRead();
                return false;
            case text::LineStep::kMore:
                ReadMore();
                break;
        }
    }
}

}  // namespace mobconv
