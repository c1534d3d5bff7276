#pragma once
// Content versions, one per downloadable data set; stored as a JSON file.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace tilefall {

class GameVersionModel {
 public:
  int32_t config = 0;
  int32_t store = 0;
  int32_t achievement = 0;
  int32_t localization = 0;
  int32_t configLevel = 0;

  bool operator==(const GameVersionModel&) const = default;
};

void to_json(nlohmann::json& j, const GameVersionModel& versions);
void from_json(const nlohmann::json& j, GameVersionModel& versions);

}  // namespace tilefall
