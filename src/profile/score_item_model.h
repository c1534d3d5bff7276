#pragma once
// The best results of one song, keyed by the song's `storeID`. The field names
// are the JSON keys inside the profile file.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tilefall {

struct ScoreItemModel {
  int32_t highestScore = 0;
  int32_t highestStar = 0;  // clamped to 0..3 when totalled
  int32_t highestCrown = 0;
  std::string itemName;     // the song's storeID

  bool operator==(const ScoreItemModel&) const = default;
};

void to_json(nlohmann::json& j, const ScoreItemModel& item);
void from_json(const nlohmann::json& j, ScoreItemModel& item);

}  // namespace tilefall
