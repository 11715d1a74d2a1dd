// Which bytes of a block matter to the record scanner, 64 at a time, so
// that it reads runs of plain fields from the masks and copies the runs
// between special bytes whole instead of looking at every byte; and, for the
// line split, which bytes end a line. The blanks (0x01-0x20) and the commas
// are marked exactly; the others are a superset (the quote and every byte
// from 0x80, the lead bytes among them), which the scanner judges itself.
// The class masks mark every class exactly, for the regular-line reading,
// with the selection of a block's bytes that it copies.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace mobconv::text::scan {

inline constexpr std::size_t kBlockSize = 64;

// Bit i is set when byte i of the 64 bytes at `block` is marked.
using MaskFunction = std::uint64_t (*)(const char* block);

// The record scanner's marks of one block, by kind: the blanks and the
// commas exactly, and the rest of the bytes that may be special (the quotes
// and every byte from 0x80), so that a run of plain fields can be read from
// the masks alone.
struct RecordMasks {
    std::uint64_t blanks = 0;
    std::uint64_t commas = 0;
    std::uint64_t others = 0;

    std::uint64_t Special() const { return blanks | commas | others; }
    bool operator==(const RecordMasks&) const = default;
};
using RecordMaskFunction = RecordMasks (*)(const char* block);

// One byte at a time, on every processor.
RecordMasks RecordMasksScalar(const char* block);

// Every byte class of the record rules, each exact: for the regular-line
// reading, which settles a whole line from these masks alone.
struct ClassMasks {
    std::uint64_t blanks = 0;
    std::uint64_t commas = 0;
    std::uint64_t quotes = 0;
    std::uint64_t leads = 0;

    bool operator==(const ClassMasks&) const = default;
};
using ClassMaskFunction = ClassMasks (*)(const char* block);

// One byte at a time, on every processor.
ClassMasks ClassMasksScalar(const char* block);

// Writes the bytes of the 64 at `block` that `keep` marks at `out`, in
// order, and gives the end. It may read kKeepSlack bytes past the block and
// write as many past the end.
inline constexpr std::size_t kKeepSlack = 16;
using KeepFunction = char* (*)(const char* block, std::uint64_t keep, char* out);

// Run by run, a run copied kKeepSlack bytes at a time.
char* KeepBytesScalar(const char* block, std::uint64_t keep, char* out);

// The class masks and the byte selection of one way (shuffles where there
// is AVX2, copies run by run elsewhere).
struct ClassScan {
    ClassMaskFunction masks;
    KeepFunction keep;
};

// The same for the line split: bit i is set when byte i is a CR, an LF or a
// NUL, exactly.
std::uint64_t BreakMaskScalar(const char* block);

// One processor's kernels, one of each kind: what the record scanner, the
// regular-line reading and the line split run on that processor.
struct Kernels {
    std::string_view name;
    RecordMaskFunction recordMasks;
    ClassScan classScan;
    MaskFunction breakMask;
};

// Every kernel set this processor can run, from the slowest to the fastest,
// the scalar one first: for the tests that compare them.
std::span<const Kernels> AvailableKernels();

// The fastest of the available sets, the last; found anew at each call.
const Kernels& ChooseActiveKernels();

// The set the scanners use unless handed another: the fastest, chosen once.
// Inline, so that a call costs one check of the chosen set and one load.
// Callers load its functions once per call, never inside their loops.
inline const Kernels& ActiveKernels() {
    static const Kernels& active = ChooseActiveKernels();
    return active;
}

// The marked bytes of one text, found from left to right: one mask per 64
// bytes passed, whatever the number of marked bytes in them.
class SpecialFinder {
  public:
    SpecialFinder(std::string_view text, RecordMaskFunction masks) : text_(text), masks_(masks) {}

    // Position of the first marked byte at or after `pos`, or the text's size.
    // Positions asked for never go down.
    std::size_t Next(std::size_t pos) {
        for (;;) {
            if (pos >= text_.size()) return text_.size();
            if (pos >= blockStart_ + kBlockSize || !loaded_) Load(pos);
            const std::uint64_t rest = marks_ >> (pos - blockStart_);
            if (rest != 0) return pos + static_cast<std::size_t>(std::countr_zero(rest));
            pos = blockStart_ + kBlockSize;
        }
    }

  private:
    void Load(std::size_t pos) {
        blockStart_ = pos;
        loaded_ = true;
        const std::size_t left = text_.size() - pos;
        if (left >= kBlockSize) {
            marks_ = masks_(text_.data() + pos).Special();
            return;
        }
        // The last bytes, padded with NUL bytes, which are never marked.
        char padded[kBlockSize] = {};
        std::memcpy(padded, text_.data() + pos, left);
        marks_ = masks_(padded).Special();
    }

    std::string_view text_;
    RecordMaskFunction masks_;
    std::size_t blockStart_ = 0;
    std::uint64_t marks_ = 0;
    bool loaded_ = false;
};

}  // namespace mobconv::text::scan
