#include "records/text/record_scan.h"

#include "records/text/bytes.h"
#include "records/text/scan/byte_words.h"

namespace mobconv::text {

bool NeedsQuotes(std::string_view field) {
    for (std::size_t i = 0; i < field.size(); i += CharLength(field, i)) {
        if (RecordByteClass(field[i]) & (kBlankByte | kCommaByte | kQuoteByte)) return true;
    }
    return false;
}

void AppendJoinedField(std::string& out, std::string_view field) {
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += kQuote;
    for (std::size_t pos = 0; pos < field.size();) {
        const std::size_t length = CharLength(field, pos);
        out.append(field.substr(pos, length));
        if (length == 1 && field[pos] == kQuote) out += kQuote;
        pos += length;
    }
    out += kQuote;
}

namespace {

// The bytes of a word that no plain record holds: blanks and quotes.
std::uint64_t NotPlainBytes(std::uint64_t word) {
    return scan::BytesBelow(word, 0x21) | scan::BytesEqual(word, kQuote);
}

}  // namespace

bool IsPlainRecord(std::string_view line) {
    return scan::EachWord(line, [](std::size_t, std::uint64_t word, std::uint64_t inText) {
        return (NotPlainBytes(word) & inText) == 0;
    });
}

std::size_t PlainFieldEnds(std::string_view text, std::size_t count, std::size_t* ends) {
    if (text.empty() || count == 0) return 0;
    // One pass: each comma ends a field, once no blank or quote stood before
    // it; a lead byte takes the byte after it, a comma too, and only the byte
    // right before a comma can (a blank or a quote fails the test anyway).
    std::size_t found = 0;
    bool plain = true;
    std::uint64_t highBefore = 0;  // the high bit of the byte before the word, at bit 7
    const bool complete =
        scan::EachWord(text, [&](std::size_t at, std::uint64_t word, std::uint64_t inText) {
            const std::uint64_t bad = NotPlainBytes(word) & inText;
            const std::uint64_t commas = scan::BytesEqual(word, kDelimiter) & inText;
            // Only a byte from 0x80 can lead: the commas after one are looked
            // at one by one.
            const std::uint64_t afterHigh = commas & ((word & scan::kHighBits) << 8 | highBefore);
            highBefore = (word >> 56) & 0x80;
            for (std::uint64_t left = commas; left != 0; left &= left - 1) {
                const auto bit = static_cast<unsigned>(std::countr_zero(left));
                const std::size_t comma = at + bit / 8;
                plain =
                    (bad & ((std::uint64_t{1} << bit) - 1)) == 0 &&
                    ((afterHigh >> bit & 1) == 0 || RecordByteClass(text[comma - 1]) != kLeadByte);
                if (!plain) return false;
                ends[found++] = comma;
                if (found == count) return false;
            }
            plain = bad == 0;
            return plain;
        });
    if (!plain) return kNotPlainFields;
    // The last field ends with the text; after a final comma it is empty.
    if (complete) ends[found++] = text.size();
    return found;
}

namespace {

constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;
constexpr std::uint64_t kOddBits = ~kEvenBits;

// Bit i: the parity of the set bits from 0 to i.
std::uint64_t PrefixXor(std::uint64_t bits) {
    for (int shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
    return bits;
}

// The second bytes of the lead bytes among `leads`, the bytes from 0x81
// that lead by their class alone: in a run of them the first leads, the
// second follows it, and so on, so the byte after the run is a second byte
// when the run's length is odd. Adding a run's first bit to the mask carries
// to the byte after the run, whose place then tells that length's parity.
// `carry` says that the block's first byte is a second byte, and comes back
// saying so of the next block's.
std::uint64_t SecondBytes(std::uint64_t leads, std::uint64_t& carry) {
    const std::uint64_t starts = leads & ~(leads << 1);
    std::uint64_t evenStarts = starts & kEvenBits;
    std::uint64_t oddStarts = starts & kOddBits;
    std::uint64_t seconds = 0;
    if (carry != 0) {
        // The first byte follows a lead byte: the leads of a run there start
        // one byte later, as if the run began at an odd place.
        evenStarts &= ~std::uint64_t{1};
        oddStarts |= leads & 1;
        seconds = ~leads & 1;
    }
    const std::uint64_t evenEnds = (leads + evenStarts) & ~leads;
    const std::uint64_t oddSum = leads + oddStarts;
    carry = oddSum < leads ? 1 : 0;  // a run of odd length up to the block's end
    return seconds | (evenEnds & kOddBits) | ((oddSum & ~leads) & kEvenBits);
}

}  // namespace

char* FlattenRegularRecord(std::string_view line, char* out, scan::ClassScan way) {
    const char* const in = line.data();
    const std::size_t size = line.size();
    char* const begin = out;
    // What the bytes before a block leave to it: a separator outside quotes
    // (the line starts as after a comma), a closing quote, an open quote, a
    // lead byte waiting for its second byte.
    std::uint64_t afterSeparator = 1;
    std::uint64_t afterClosing = 0;
    std::uint64_t inQuotes = 0;
    std::uint64_t secondCarry = 0;
    std::uint64_t outsideBlanks = 0;
    char tail[scan::kBlockSize + kFlatSlack];
    std::size_t length = scan::kBlockSize;
    for (std::size_t at = 0; at < size; at += scan::kBlockSize) {
        const char* block = in + at;
        std::uint64_t valid = ~std::uint64_t{0};
        if (size - at < scan::kBlockSize + kFlatSlack) {
            // The last bytes, padded with NUL bytes (of no class), so that
            // the fixed-size copies read inside.
            length = std::min(size - at, scan::kBlockSize);
            std::memset(tail, 0, sizeof tail);
            bytes::Copy(tail, block, size - at);
            block = tail;
            if (length < scan::kBlockSize) valid = (std::uint64_t{1} << length) - 1;
        }
        const scan::ClassMasks masks = way.masks(block);
        const std::uint64_t marked = masks.blanks | masks.commas | masks.quotes;
        if ((masks.leads | secondCarry) != 0 &&
            (SecondBytes(masks.leads, secondCarry) & marked) != 0) {
            return nullptr;
        }
        // Bit i: byte i opens quotes or lies inside them.
        std::uint64_t quoted = 0;
        if ((masks.quotes | inQuotes) != 0) {
            quoted = PrefixXor(masks.quotes) ^ (0 - inQuotes);
            inQuotes = quoted >> 63;
        }
        const std::uint64_t opening = masks.quotes & quoted;
        const std::uint64_t closing = masks.quotes & ~quoted;
        outsideBlanks = masks.blanks & ~quoted;
        const std::uint64_t separators = (masks.blanks | masks.commas) & ~quoted;
        const std::uint64_t followsSeparator = (separators << 1) | afterSeparator;
        const std::uint64_t followsClosing = (closing << 1) | afterClosing;
        const std::uint64_t wrong = (masks.commas & quoted) |
                                    ((opening | outsideBlanks) & ~followsSeparator) |
                                    (followsClosing & ~separators & valid);
        if (wrong != 0) return nullptr;
        afterSeparator = separators >> 63;
        afterClosing = closing >> 63;
        const std::uint64_t keep = valid & ~(masks.quotes | outsideBlanks);
        if (keep == ~std::uint64_t{0}) {
            std::memcpy(out, block, scan::kBlockSize);
            out += scan::kBlockSize;
        } else {
            out = way.keep(block, keep, out);
        }
    }
    if (inQuotes != 0 || out == begin) return nullptr;
    if (((outsideBlanks >> (length - 1)) & 1) != 0) return nullptr;
    return out;
}

char* RemoveQuotes(char* begin, char* end) {
    const auto nextQuote = [end](char* from) {
        const std::size_t at =
            bytes::FindByte(std::string_view(from, static_cast<std::size_t>(end - from)), kQuote);
        return at != bytes::npos ? from + at : end;
    };
    char* out = nextQuote(begin);
    for (char* in = out; in != end;) {
        char* const run = in + 1;
        in = run == end ? end : nextQuote(run);
        std::memmove(out, run, static_cast<std::size_t>(in - run));
        out += in - run;
    }
    return out;
}

}  // namespace mobconv::text
