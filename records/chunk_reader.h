// A text file read in chunks of whole lines, as code page 932 text
// (text_input.h), for jobs that split their work over several threads: each
// chunk is split into lines on its own, as a complete text, and its lines are
// the file's lines that LineReader would give, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "records/relayed_events.h"
#include "records/text_input.h"

namespace mobconv {

// The bytes of one chunk; their storage only grows, so that a chunk read
// into it again pays for no allocation.
struct TextChunk {
    std::string storage;
    std::size_t size = 0;
    std::string_view Text() const { return {storage.data(), size}; }
    // UTF-8 bytes that ChunkReader::Decode is still to convert, and where
    // they start in the file's text.
    bool undecoded = false;
    std::uint64_t textStart = 0;
};

class ChunkReader {
  public:
    // Opens the file, with the failures of LineReader. A chunk holds about
    // `chunkBytes` bytes, more when a line is longer (small chunks serve the
    // tests).
    // How it read the file is told to `events` at TellRead() or TellHeld(),
    // on the thread that calls them; a wait for the held file, on whichever
    // thread reads, through Events() on the thread that made the reader.
    ChunkReader(const std::string& path, std::size_t chunkBytes, JobEvents& events = NoJobEvents());

    // The next chunk, never empty, into `chunk`; false after the last. A read
    // failure, or a file that changed while it was read, is raised after the
    // chunk of the whole lines read before it, as LineReader raises it after
    // handing those lines out.
    bool Next(TextChunk& chunk);
    // Converts a chunk of a UTF-8 file to code page 932, in place, on
    // whichever thread takes it: the chunks are read as the file holds
    // them. Throws the failures of InputConverter, naming the line as the
    // reading through InputText would. Nothing to do for other chunks.
    void Decode(TextChunk& chunk) const;
    // Tells that the file was read whole (text_input.h), once every chunk
    // was decoded.
    void TellRead() { file_.TellRead(); }
    // After a failure: tells what a reading that ended had to tell.
    void TellHeld() { file_.TellHeld(); }
    // What the reading tells on other threads, for the thread that made the
    // reader to tell (RunChunks).
    RelayedEvents& Events() { return events_; }

  private:
    bool NextBytes(TextChunk& chunk);
    // Appends up to chunkBytes_ more bytes of the text; false at its end
    // (the end of the file or its first NUL).
    bool ReadMore(TextChunk& chunk);

    RelayedEvents events_;
    InputText file_;
    std::size_t chunkBytes_;
    std::string carry_;        // the bytes after the last cut: a line begun
    std::uint64_t given_ = 0;  // the bytes of the chunks given out
    bool ended_ = false;
    std::exception_ptr failure_;
};

}  // namespace mobconv
