// A deliberately simple line list that follows the rules literally: a vector
// of strings, every search a linear scan from the top. The fast TLineList must
// give exactly its results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mobconv::reference {

class ReferenceLineList {
  public:
    std::int32_t LineCount() const { return static_cast<std::int32_t>(lines_.size()); }
    // Empty when the index is out of range (the fast list throws then).
    std::optional<std::string> LineAt(std::int32_t index) const;
    std::int32_t AppendLine(std::string_view text);
    std::int32_t FindLine(std::string_view text) const;
    std::string JoinLines() const;
    void SplitLines(std::string_view text);
    void SplitRecord(std::string_view text);
    std::string JoinRecord() const;
    std::string LookupValue(std::string_view name) const;
    void StoreValue(std::string_view name, std::string_view value);

  private:
    std::int32_t FindName(std::string_view name) const;

    std::vector<std::string> lines_;
};

}  // namespace mobconv::reference
