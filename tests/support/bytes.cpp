#include "tests/support/bytes.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace mobconv::test {
namespace {

// Texts up to this size are shown whole; of longer ones this many bytes,
// starting a little before the first difference.
constexpr std::size_t kShownBytes = 128;
constexpr std::size_t kContextBytes = 16;

void AppendHex(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (i > 0) out += ' ';
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
}

std::size_t FirstDifference(std::string_view a, std::string_view b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

// The bytes of one side as a failure shows them: whole when short, else the
// window from `from`, with its place in the text.
std::string Shown(std::string_view bytes, std::size_t from) {
    if (bytes.size() <= kShownBytes) return Hex(bytes);
    from = std::min(from, bytes.size());
    const std::string_view part = bytes.substr(from, kShownBytes);
    std::string out = "bytes " + std::to_string(from) + ".." + std::to_string(from + part.size()) +
                      " of " + std::to_string(bytes.size()) + ":";
    if (from > 0) out += " ...";
    if (!part.empty()) out += ' ';
    AppendHex(out, part);
    if (from + part.size() < bytes.size()) out += " ...";
    return out;
}

}  // namespace

std::string Hex(std::string_view bytes) {
    if (bytes.empty()) return "(empty)";
    std::string out;
    out.reserve(bytes.size() * 3);
    AppendHex(out, bytes);
    return out;
}

std::string HexStart(std::string_view bytes) { return Shown(bytes, 0); }

std::string HexLines(const std::vector<std::string>& lines) {
    std::string out = std::to_string(lines.size()) + " line(s)";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += "\n    [" + std::to_string(i) + "] " + Hex(lines[i]);
    }
    return out;
}

std::string ByteDifference(std::string_view firstName, std::string_view first,
                           std::string_view secondName, std::string_view second,
                           std::string_view indent) {
    const std::size_t at = FirstDifference(first, second);
    const std::size_t from = at < kContextBytes ? 0 : (at - kContextBytes) / 16 * 16;
    std::string out = "first at byte " + std::to_string(at);
    for (const auto& [name, bytes] : {std::pair{firstName, first}, std::pair{secondName, second}}) {
        out += "\n";
        out += indent;
        out += name;
        out += " (" + std::to_string(bytes.size()) + " bytes)\n";
        out += indent;
        out += "  " + Shown(bytes, from);
    }
    return out;
}

::testing::AssertionResult SameBytes(const char* firstExpr, const char* secondExpr,
                                     std::string_view first, std::string_view second) {
    if (first == second) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << firstExpr << " differs from " << secondExpr << ", "
           << ByteDifference(firstExpr, first, secondExpr, second, "  ");
}

::testing::AssertionResult SameLines(const char* firstExpr, const char* secondExpr,
                                     const std::vector<std::string>& first,
                                     const std::vector<std::string>& second) {
    if (first == second) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    return ::testing::AssertionFailure()
           << firstExpr << " differs from " << secondExpr << " first at line [" << at << "]\n  "
           << firstExpr << ": " << HexLines(first) << "\n  " << secondExpr << ": "
           << HexLines(second);
}

}  // namespace mobconv::test
