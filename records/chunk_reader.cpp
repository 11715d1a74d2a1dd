#include "records/chunk_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "records/errors.h"
#include "records/text/line_split.h"

namespace mobconv {

ChunkReader::ChunkReader(const std::string& path, std::size_t chunkBytes, JobEvents& events)
    : events_(events),
      file_(path, events_, true),
      chunkBytes_(std::max<std::size_t>(chunkBytes, 1)) {}

void ChunkReader::Decode(TextChunk& chunk) const {
    if (!chunk.undecoded) return;
    InputConverter decoder = file_.Decoder(chunk.textStart);
    try {
        // Whole lines: a character cut off at the end is cut off in the text.
        const InputConverter::Step step =
            decoder.Convert(chunk.storage.data(), chunk.size, chunk.storage.data(), true);
        chunk.size = step.written;
    } catch (const EFOpenError& failure) {
        file_.RefuseDecodedAsUtf16(failure, chunk.textStart);
        throw;
    }
    chunk.undecoded = false;
}

bool ChunkReader::Next(TextChunk& chunk) {
    const bool more = NextBytes(chunk);
    if (more) {
        chunk.undecoded = file_.Undecoded();
        chunk.textStart = given_;
        given_ += chunk.size;
    }
    return more;
}

bool ChunkReader::ReadMore(TextChunk& chunk) {
    if (chunk.storage.size() < chunk.size + chunkBytes_) {
        chunk.storage.resize(chunk.size + chunkBytes_);
    }
    char* const into = chunk.storage.data() + chunk.size;
    std::size_t got = 0;
    std::size_t text = 0;
    // A reader may give less than asked: the chunk is filled where it can be,
    // up to a NUL, which ends the text (no byte after it is read, as
    // LineReader reads none). The bytes read before a failing read stay in
    // the chunk, so that their whole lines still go out before the failure.
    try {
        while (got < chunkBytes_) {
            const std::size_t piece = file_.Read(into + got, chunkBytes_ - got);
            if (piece == 0) break;
            const std::size_t pieceText = text::TextLength(std::string_view(into + got, piece));
            got += piece;
            text += pieceText;
            if (pieceText < piece) break;
        }
    } catch (const Exception&) {
        chunk.size += text;
        throw;
    }
    chunk.size += text;
    if (text == chunkBytes_) return true;
    // The end of the file, or a NUL, which ends the text before it.
    file_.RequireUnchanged();
    return false;
}

bool ChunkReader::NextBytes(TextChunk& chunk) {
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (chunk.storage.size() < carry_.size()) chunk.storage.resize(carry_.size());
    std::memcpy(chunk.storage.data(), carry_.data(), carry_.size());
    chunk.size = carry_.size();
    carry_.clear();
    while (!ended_) {
        const std::size_t before = chunk.size;
        bool more = false;
        try {
            more = ReadMore(chunk);
        } catch (const Exception&) {
            // The whole lines before the failure go out first.
            failure_ = std::current_exception();
            ended_ = true;
            chunk.size = text::LastLineEnd(chunk.Text());
            if (chunk.size == 0) std::rethrow_exception(std::exchange(failure_, nullptr));
            return true;
        }
        if (!more) break;
        // A cut among the new bytes, or just after a CR that ended the old.
        const std::size_t from = before > 0 ? before - 1 : 0;
        const std::size_t cut = text::LastLineEnd(chunk.Text().substr(from));
        if (cut > 0) {
            carry_.assign(chunk.Text().substr(from + cut));
            chunk.size = from + cut;
            return true;
        }
    }
    ended_ = true;
    return chunk.size > 0;
}

}  // namespace mobconv
