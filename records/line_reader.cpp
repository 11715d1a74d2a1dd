#include "records/line_reader.h"

#include <algorithm>
#include <cstring>

namespace mobconv {

LineReader::LineReader(const std::string& path, std::size_t pieceSize)
    : file_(path), pieceSize_(std::max<std::size_t>(pieceSize, 1)) {}

std::size_t LineReader::Find(ByteSearch& search, std::size_t from) const {
    std::size_t start = from;
    if (search.valid && search.at >= from) {
        const bool notFound = search.at == search.searchedTo;
        if (!notFound || search.searchedTo == end_) return search.at;
        start = search.searchedTo;  // none before it; look at the new bytes
    }
    const void* found = std::memchr(buffer_.data() + start, search.byte, end_ - start);
    search.valid = true;
    search.searchedTo = end_;
    search.at = found != nullptr
                    ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data())
                    : end_;
    return search.at;
}

bool LineReader::ReadMore() {
    if (atEnd_) return false;
    // Keep the line begun so far at the front, then append a piece.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        for (ByteSearch* search : {&cr_, &lf_}) {
            search->valid = search->valid && search->at >= begin_;
            if (search->valid) {
                search->at -= begin_;
                search->searchedTo -= begin_;
            }
        }
        end_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() < end_ + pieceSize_) buffer_.resize(end_ + pieceSize_);
    const std::size_t got = file_.Read(buffer_.data() + end_, pieceSize_);
    if (got == 0) {
        atEnd_ = true;
        return false;
    }
    // The first NUL ends the text: nothing after it counts.
    const void* nul = std::memchr(buffer_.data() + end_, '\0', got);
    if (nul != nullptr) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_.data());
        atEnd_ = true;
        return true;
    }
    end_ += got;
    return true;
}

bool LineReader::Next(std::string_view& line) {
    for (;;) {
        const std::size_t at = std::min(Find(cr_, begin_), Find(lf_, begin_));
        if (at < end_) {
            // A CR as the last byte read may be the first half of CR LF.
            if (buffer_[at] == '\r' && at + 1 == end_ && !atEnd_) {
                ReadMore();
                continue;
            }
            line = std::string_view(buffer_.data() + begin_, at - begin_);
            std::size_t next = at;
            if (next < end_ && buffer_[next] == '\r') ++next;
            if (next < end_ && buffer_[next] == '\n') ++next;
            begin_ = next;
            return true;
        }
        if (ReadMore()) continue;
        if (begin_ == end_) return false;
        // The last line, without a break.
        line = std::string_view(buffer_.data() + begin_, end_ - begin_);
        begin_ = end_;
        return true;
    }
}

}  // namespace mobconv
