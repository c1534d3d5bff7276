#pragma once
// Per-installation counters; stored as a JSON file.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace tilefall {

class GameDataModel {
 public:
  int32_t numStart = 0;  // starts of the game, the current one included

  bool operator==(const GameDataModel&) const = default;
};

void to_json(nlohmann::json& j, const GameDataModel& data);
void from_json(const nlohmann::json& j, GameDataModel& data);

}  // namespace tilefall
