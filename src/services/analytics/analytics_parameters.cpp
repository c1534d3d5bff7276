/*
 * Entries live in a vector searched linearly, which keeps insertion order and makes each key
 * unique.
 */
#include "services/analytics/analytics_parameters.h"

namespace tilefall {

void AnalyticsParameters::Add(const std::string& key, AnalyticsValue value) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(key, std::move(value));
}

// The pointer refers into entries_, so adding a new key or clearing may invalidate it.
const AnalyticsValue* AnalyticsParameters::Find(const std::string& key) const {
  for (const auto& entry : entries_)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

}  // namespace tilefall
