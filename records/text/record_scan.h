// The comma record's rules, each once: the byte classes (blanks 0x01-0x20,
// the comma, the quote, lead bytes), the record split as one scan over a
// record text, the quoting rule of the join, and the join. TLineList's
// SplitRecord and JoinRecord, the leading-fields reader and the converter's
// stat record all go through here.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "records/text/code_page.h"
#include "records/text/record_bytes.h"
#include "records/text/scan/byte_masks.h"

namespace mobconv::text {

// Splits `text` into fields by the record rules. Each field's bytes are
// written at `out`, then `onField(begin, end)` is called with them and gives
// back where the next field is to be written, or nullptr to end the scan
// there. The fields never take more bytes than the text; with onField
// putting at most one byte after each field, `out` needs room for
// text.size() + 1 + kScanSlack bytes, since short runs are copied 16 bytes at
// a time, past their end. Returns the end of what was written (nullptr when
// onField ended the scan). Runs of plain fields (no quote, no byte from
// 0x80) are read from a block's masks alone; elsewhere the runs between the
// bytes the masks mark are copied whole and the marked ones are judged here,
// one by one, so every mask function gives the same fields.
inline constexpr std::size_t kScanSlack = 16;

template <class OnField>
char* ScanRecord(std::string_view text, char* out, OnField&& onField,
                 scan::RecordMaskFunction masksOf = scan::ActiveKernels().recordMasks) {
    const char* const in = text.data();
    const std::size_t size = text.size();
    scan::SpecialFinder specials(text, masksOf);
    auto skipBlanks = [&](std::size_t pos) {
        while (pos < size && RecordByteClass(in[pos]) == kBlankByte) ++pos;
        return pos;
    };
    auto copyBytes = [&](std::size_t pos, std::size_t run) {
        if (run <= kScanSlack && pos + kScanSlack <= size) {
            // A fixed copy costs no branch on the run's length.
            std::memcpy(out, in + pos, kScanSlack);
        } else {
            std::memcpy(out, in + pos, run);
        }
        out += run;
    };
    // Copies the unmarked run from `pos` on; gives the marked byte's place.
    auto copyRun = [&](std::size_t pos) {
        const std::size_t stop = specials.Next(pos);
        copyBytes(pos, stop - pos);
        return stop;
    };
    // From `pos`, a field's start, the plain fields of the 64 bytes there,
    // found by bit operations: a field is a run of bytes that are neither
    // blanks nor commas, and the blanks and the one comma between two such
    // runs are what the scan skips. Stops at the first field start that the
    // masks cannot settle (a field holding a quote or a byte from 0x80, a
    // field or its separators running past the block, an empty field) and
    // gives it; `pos` when there was none. `ended` tells that onField ended
    // the scan.
    auto plainFields = [&](std::size_t pos, bool& ended) {
        scan::RecordMasks masks;
        const std::size_t limit = std::min(size - pos, scan::kBlockSize);
        if (limit == scan::kBlockSize) {
            masks = masksOf(in + pos);
        } else if (size >= scan::kBlockSize) {
            // The text's last 64 bytes, seen from `pos`.
            masks = masksOf(in + size - scan::kBlockSize);
            const std::size_t shift = scan::kBlockSize - limit;
            masks.blanks >>= shift;
            masks.commas >>= shift;
            masks.others >>= shift;
        } else {
            char padded[scan::kBlockSize] = {};
            std::memcpy(padded, in + pos, limit);
            masks = masksOf(padded);
        }
        // Past the text nothing is settled.
        if (limit < scan::kBlockSize) masks.others |= ~std::uint64_t{0} << limit;
        if (masks.commas & 1) return pos;  // an empty field
        const std::uint64_t fieldBytes = ~(masks.blanks | masks.commas);
        // The first byte that is no blank after each comma, by the carry
        // through the blanks that follow it: a comma there makes an empty
        // field, which ends what is read here.
        const std::uint64_t afterCommas = masks.commas << 1;
        const std::uint64_t nextAfterComma =
            ((masks.blanks + (afterCommas & masks.blanks)) | afterCommas) & ~masks.blanks;
        const auto firstEmpty =
            static_cast<std::size_t>(std::countr_zero(nextAfterComma & masks.commas));
        const auto firstOther = static_cast<std::size_t>(std::countr_zero(masks.others));
        std::uint64_t starts = fieldBytes & ~(fieldBytes << 1);
        std::uint64_t ends = ~fieldBytes & (fieldBytes << 1);
        // No field starts past the text: what ends it (a last comma adds an
        // empty field) is left to the byte-wise scan.
        if (limit < scan::kBlockSize) starts &= (std::uint64_t{1} << limit) - 1;
        starts &= starts - 1;  // the field at `pos`
        std::size_t at = 0;
        while (starts != 0) {
            const auto end = static_cast<std::size_t>(std::countr_zero(ends));
            const auto next = static_cast<std::size_t>(std::countr_zero(starts));
            if (firstOther < end || firstEmpty < next) break;
            char* const field = out;
            copyBytes(pos + at, end - at);
            out = onField(field, out);
            if (out == nullptr) {
                ended = true;
                break;
            }
            at = next;
            starts &= starts - 1;
            ends &= ends - 1;
        }
        return pos + at;
    };
    std::size_t pos = skipBlanks(0);
    while (pos < size) {
        bool ended = false;
        const std::size_t read = plainFields(pos, ended);
        if (ended) return nullptr;
        if (read != pos) {
            pos = read;
            continue;
        }
        char* const field = out;
        if (in[pos] == kQuote) {
            // Up to the next quote that no quote follows; a pair stands for
            // one quote, and an unclosed field takes the rest of the text.
            ++pos;
            while ((pos = copyRun(pos)) < size) {
                const char c = in[pos];
                if (c == kQuote) {
                    if (pos + 1 < size && in[pos + 1] == kQuote) {
                        *out++ = kQuote;
                        pos += 2;
                        continue;
                    }
                    ++pos;  // the closing quote
                    break;
                }
                *out++ = in[pos++];
                if (RecordByteClass(c) == kLeadByte && pos < size) *out++ = in[pos++];
            }
        } else {
            // Up to the first blank or comma; a quote here is an ordinary byte.
            while ((pos = copyRun(pos)) < size) {
                const std::uint8_t cls = RecordByteClass(in[pos]);
                if (cls & (kBlankByte | kCommaByte)) break;
                *out++ = in[pos++];
                if (cls == kLeadByte && pos < size) *out++ = in[pos++];
            }
        }
        out = onField(field, out);
        if (out == nullptr) return out;
        pos = skipBlanks(pos);
        if (pos < size && in[pos] == kDelimiter) {
            // A comma that is the very last byte adds one empty field.
            if (pos + 1 == size) {
                out = onField(out, out);
                if (out == nullptr) return out;
            }
            pos = skipBlanks(pos + 1);
        }
    }
    return out;
}

// The quoting rule of the join: a field that holds a blank, a comma or a
// quote (scanning by characters) is written quoted.
bool NeedsQuotes(std::string_view field);

// Appends one field as the join writes it: quoted, with every quote doubled,
// when it needs quotes; else unchanged.
void AppendJoinedField(std::string& out, std::string_view field);

// The record join of the texts that `textOf` gives for the elements of
// `fields`: in order, one comma between two; a record of one empty field
// joins to two quotes (else it would vanish).
template <class Fields, class TextOf>
std::string JoinRecordFields(const Fields& fields, TextOf textOf) {
    if (fields.size() == 1 && std::string_view(textOf(fields.front())).empty()) {
        return std::string(2, kQuote);
    }
    std::size_t size = 0;
    for (const auto& field : fields) size += std::string_view(textOf(field)).size() + 1;
    std::string text;
    text.reserve(size + 16);  // room for a few quotes; more grows the text
    bool first = true;
    for (const auto& field : fields) {
        if (!first) text += kDelimiter;
        first = false;
        AppendJoinedField(text, textOf(field));
    }
    return text;
}

// True when the line holds no quote and no blank. Such a line splits at its
// commas alone and joins back to itself: the join quotes no field of it.
bool IsPlainRecord(std::string_view line);

// The common case of a record's first fields, found without ScanRecord's
// copy: when none of them holds a blank or a quote and no lead byte stands
// before a blank, a comma or a quote, every field is the bytes between two
// commas. Writes the end of each of the first `count` fields (fewer when the
// text has fewer; the next field starts one byte after an end) and gives
// their number, or kNotPlainFields when the text is not of that shape there.
inline constexpr std::size_t kNotPlainFields = static_cast<std::size_t>(-1);
std::size_t PlainFieldEnds(std::string_view text, std::size_t count, std::size_t* ends);

// Writes the flat line of a regular line (the fields joined by commas with
// every quote byte dropped) at `out` and gives its end, read a block at a
// time from the line's class masks; or gives nullptr (with anything written
// at `out` meanwhile) when the line is not regular and must go through
// ScanRecord. A line is regular when no lead byte takes a blank, a comma or
// a quote as its second byte; every quote opens a field (at the line's
// start or after a blank or a comma outside quotes) or closes it (before a
// blank or a comma outside quotes, or at the end); no comma lies inside
// quotes and the line does not end inside them; every blank outside quotes
// follows a blank or a comma outside quotes (or starts the line); and the
// line does not end with a blank outside quotes. Then every separator
// between two fields is a comma with blanks after it, each further comma
// there adds one empty field, and the flat line is the line without its
// quotes and without its blanks outside quotes. A line whose flat line
// would be empty counts as not regular (a record of no field and one of one
// empty field look alike there). `out` needs room for line.size() +
// kFlatSlack bytes, as runs are copied in fixed sizes, past their end.
inline constexpr std::size_t kFlatSlack = scan::kKeepSlack;
char* FlattenRegularRecord(std::string_view line, char* out,
                           scan::ClassScan way = scan::ActiveKernels().classScan);

// Drops every quote byte of [begin, end) in place, keeping the others in
// order; gives the new end.
char* RemoveQuotes(char* begin, char* end);

}  // namespace mobconv::text
