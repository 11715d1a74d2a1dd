// The lines of a text file, read piece by piece through the line split, as
// code page 932 text (text_input.h). For a job that goes through a large
// file once, from top to bottom: it holds one piece of the file at a time
// instead of the whole text.
#pragma once

#include <string>
#include <string_view>

#include "records/text/line_split.h"
#include "records/text_input.h"

namespace mobconv {

class LineReader {
  public:
    // Opens the file, with the failures of TLineList::LoadLines. `pieceSize`
    // is how much is read at a time (small pieces serve the tests). How it
    // read the file is told to `events` as InputText tells it.
    explicit LineReader(const std::string& path, std::size_t pieceSize = kPieceSize,
                        JobEvents& events = NoJobEvents());
    LineReader(const std::string& path, JobEvents& events) : LineReader(path, kPieceSize, events) {}

    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;

    // The next line, as a view that stays valid until the next call; false
    // at the end of the text. A read error is an EFOpenError for the file,
    // and so is a file that changed while it was read (fs::InputFile).
    bool Next(std::string_view& line);

  private:
    // Keeps the line begun so far at the front and reads one more piece
    // after it; at the end of the file, marks the text complete.
    void ReadMore();

    InputText file_;
    std::size_t pieceSize_;
    std::string buffer_;
    std::size_t end_ = 0;  // end of the bytes read
    text::LineCursor cursor_;
    bool complete_ = false;  // the file has no more bytes
};

}  // namespace mobconv
