#pragma once
// The parameters of one analytics event: text or 32-bit integer values under text
// keys, kept in the order they were added (dashboards show them in that order).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tilefall {

using AnalyticsValue = std::variant<std::string, int32_t>;

class AnalyticsParameters {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  // Adds the key at the end, or replaces the value of a key already present in place.
  void Add(const std::string& key, AnalyticsValue value);
  void Clear() { entries_.clear(); }

  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  const AnalyticsValue* Find(const std::string& key) const;
  const std::vector<Entry>& Entries() const { return entries_; }

  bool operator==(const AnalyticsParameters& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace tilefall
