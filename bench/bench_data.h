// What the data generator and the benchmark runner share: the marker of a
// finished data set and the way record counts are written ("10k", "1M").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mobconv::bench {

// The generator writes this file last, so an interrupted generation is never
// mistaken for a finished one, and the runner reuses a data set only when the
// marker names the same format, count and seed.
inline constexpr std::string_view kDataMarkerFile = ".bench-data";

// Raise whenever the generator's output changes, so that old data sets are made again.
inline constexpr int kDataFormat = 2;

inline std::string DataMarker(std::uint64_t count, std::uint64_t seed) {
    return "mobconv bench data format=" + std::to_string(kDataFormat) +
           " count=" + std::to_string(count) + " seed=" + std::to_string(seed) + "\n";
}

// The eight files of the database folder that the survey reads, in its order.
inline constexpr std::array<std::string_view, 8> kSurveyFiles = {
    "mob_drop_db.txt",  "mob_emote_db.txt", "mob_morph_db.txt",   "mob_mvp_db.txt",
    "skill_npc_db.txt", "summon_mob.txt",   "summon_monster.txt", "summon_slave.txt"};

// "250", "10k", "100K", "1M": digits with an optional factor of a thousand or
// a million. Nothing else is accepted, so that a typo can't pick a huge size.
inline std::optional<std::uint64_t> ParseCount(std::string_view text) {
    std::uint64_t factor = 1;
    if (!text.empty()) {
        const char last = text.back();
        if (last == 'k' || last == 'K') factor = 1000;
        if (last == 'm' || last == 'M') factor = 1000000;
        if (factor != 1) text.remove_suffix(1);
    }
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value == 0) return std::nullopt;
    return value * factor;
}

// The short form of a count, as the sizes are named in folders and tables.
inline std::string CountLabel(std::uint64_t count) {
    if (count % 1000000 == 0) return std::to_string(count / 1000000) + "M";
    if (count % 1000 == 0) return std::to_string(count / 1000) + "k";
    return std::to_string(count);
}

}  // namespace mobconv::bench
