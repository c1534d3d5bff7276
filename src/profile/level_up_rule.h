#pragma once
// The level-up rule and the forced level, applied to a profile's stored level and
// experience total. The profile forwards `AddExpForUser` and `SetForceLevel` here
// and saves itself afterwards where that is its job.
#include <cstdint>
#include <optional>
#include <vector>

namespace tilefall {

class ConfigUserLevel;

class LevelUpRule {
 public:
  // Adds `exp` to `totalExp` and climbs at most one level; returns the levels
  // reached (empty or one). Experience stops growing only past the final row,
  // and one award never climbs more than one level: experience that would reach
  // the level after is held one below its start. Nothing changes for exp <= 0,
  // without a row for the next level, or without a table (the last two with a
  // warning unless `level` is the final row).
  static std::vector<int32_t> AddExpForUser(int32_t& level, int32_t& totalExp, int32_t exp,
                                            const ConfigUserLevel* table);

  // The level a forced level lands on: logs "MaxLevel " and the table's maximum;
  // at or above the maximum it becomes the maximum - 1, below 2 it becomes 1.
  // Sets `level` and `totalExp` (to the row's EXPInTotal) and returns the level;
  // none, with a warning and nothing changed, when the table lacks that row.
  static std::optional<int32_t> SetForceLevel(int32_t requested, int32_t& level, int32_t& totalExp,
                                              const ConfigUserLevel* table);
};

}  // namespace tilefall
