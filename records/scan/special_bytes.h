// Which bytes of a block may be special to the record scanner, 64 at a time,
// so that the scanner copies the runs between them whole instead of looking
// at every byte; and, for the line split, which bytes end a line. A mask is a superset: blanks
// (0x01-0x20), the comma, the quote and every byte from 0x80 (the lead bytes among them); the
// scanner decides what each marked byte really is.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace mobconv::scan {

inline constexpr std::size_t kBlockSize = 64;

// Bit i is set when byte i of the 64 bytes at `block` may be special.
using MaskFunction = std::uint64_t (*)(const char* block);

// One byte at a time, on every processor.
std::uint64_t SpecialMaskScalar(const char* block);

// The same for the line split: bit i is set when byte i is a CR, an LF or a
// NUL, exactly.
std::uint64_t BreakMaskScalar(const char* block);

// The fastest way this processor has, chosen once: vector compares where
// there are any, else the scalar way.
MaskFunction FastestSpecialMask();

struct NamedMask {
    std::string_view name;
    MaskFunction mask;
};
// Every way this processor can run, the scalar one first: for the tests
// that compare them.
std::span<const NamedMask> AvailableSpecialMasks();

// The same two for the line split's mask.
MaskFunction FastestBreakMask();
std::span<const NamedMask> AvailableBreakMasks();

// The marked bytes of one text, found from left to right: one mask per 64
// bytes passed, whatever the number of marked bytes in them.
class SpecialFinder {
  public:
    SpecialFinder(std::string_view text, MaskFunction mask) : text_(text), mask_(mask) {}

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
            marks_ = mask_(text_.data() + pos);
            return;
        }
        // The last bytes, padded with NUL bytes, which are never marked.
        char padded[kBlockSize] = {};
        std::memcpy(padded, text_.data() + pos, left);
        marks_ = mask_(padded);
    }

    std::string_view text_;
    MaskFunction mask_;
    std::size_t blockStart_ = 0;
    std::uint64_t marks_ = 0;
    bool loaded_ = false;
};

}  // namespace mobconv::scan
