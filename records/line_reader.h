// The lines of a text file, read piece by piece by the same rules as
// TLineList's line split: a line ends at CR LF, a lone CR or a lone LF, a last
// line without a break is still a line, and the first NUL ends the text. For
// a job that goes through a large file once, from top to bottom: it holds one
// piece of the file at a time instead of the whole text.
#pragma once

#include <string>
#include <string_view>

#include "records/file_system.h"

namespace mobconv {

class LineReader {
  public:
    // Opens the file, with the failures of TLineList::LoadLines. `pieceSize`
    // is how much is read at a time (small pieces serve the tests).
    explicit LineReader(const std::string& path, std::size_t pieceSize = 1 << 20);

    // The next line, as a view that stays valid until the next call; false
    // at the end of the text. A read error is an EFOpenError for the file.
    bool Next(std::string_view& line);

  private:
    // The next place of one byte in the buffer, searched again only once
    // passed, or when more bytes came after a search that found none; so a
    // file with only one kind of break is never rescanned for the other.
    struct ByteSearch {
        char byte;
        bool valid = false;
        std::size_t at = 0;          // where it is, or `searchedTo` if not there
        std::size_t searchedTo = 0;  // the end of the bytes searched
    };
    std::size_t Find(ByteSearch& search, std::size_t from) const;

    // Reads one more piece after what is kept; false at the end of the file.
    bool ReadMore();

    fs::InputFile file_;
    std::size_t pieceSize_;
    std::string buffer_;
    std::size_t begin_ = 0;  // start of the next line in the buffer
    std::size_t end_ = 0;    // end of the bytes read
    ByteSearch cr_{'\r'};
    ByteSearch lf_{'\n'};
    bool atEnd_ = false;  // the file or the text (a NUL) has ended
};

}  // namespace mobconv
