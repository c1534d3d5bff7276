/*
 * Moves a level and its experience total along the level table, either by an award or by force.
 * Both methods work on the caller's own variables and save nothing. They reject bad input before
 * writing, so a missing table or row leaves both values as they were.
 */
#include "profile/level_up_rule.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/levels/config_user_level.h"
#include "platform/debug.h"

namespace tilefall {

std::vector<int32_t> LevelUpRule::AddExpForUser(int32_t& level, int32_t& totalExp, int32_t exp,
                                                const ConfigUserLevel* table) {
  std::vector<int32_t> reached;
  if (exp <= 0) return reached;
  if (!table) {
    Debug::LogWarning("Level table not loaded; experience not added");
    return reached;
  }
  const ConfigUserLevelItem* next = table->GetConfigUserByLevel(level + 1);
  if (!next) {
    // At the final row there is simply nowhere to go; anywhere else the table is short.
    const ConfigUserLevelItem* current = table->GetConfigUserByLevel(level);
    if (!current || current->ExpNeedtoNextLevel > 0)
      Debug::LogWarning("Level table has no row for level " + std::to_string(level + 1) + "; experience not added");
    return reached;
  }

  // The total stops growing once it is past the start of a next row that has no further level. The
  // sum is taken in 64 bits so that it caps at the int32_t maximum.
  if (totalExp <= next->EXPInTotal || next->ExpNeedtoNextLevel > 0) {
    const int64_t sum = static_cast<int64_t>(totalExp) + exp;
    totalExp = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  }
  if (totalExp >= next->EXPInTotal && next->ExpNeedtoNextLevel > 0) {
    level += 1;
    reached.push_back(level);
    const ConfigUserLevelItem* after = table->GetConfigUserByLevel(level + 1);
    // With the next level starting at 100 and the one after at 250, a total of 90 plus 300 climbs
    // one level and is held at 249. Any further award then climbs again.
    if (after && after->ExpNeedtoNextLevel > 0 && totalExp >= after->EXPInTotal) totalExp = after->EXPInTotal - 1;
  }
  return reached;
}

std::optional<int32_t> LevelUpRule::SetForceLevel(int32_t requested, int32_t& level, int32_t& totalExp,
                                                  const ConfigUserLevel* table) {
  if (!table) {
    Debug::LogWarning("Level table not loaded; level not forced");
    return std::nullopt;
  }
  const int32_t maxLevel = table->GetLevelMax();
  Debug::Log("MaxLevel " + std::to_string(maxLevel));
  int32_t target = requested;
  if (target >= maxLevel) target = maxLevel - 1;
  // Runs after the upper limit, so a table whose maximum is 1 still gives level 1 rather than 0.
  if (target < 2) target = 1;
  const ConfigUserLevelItem* row = table->GetConfigUserByLevel(target);
  if (!row) {
    Debug::LogWarning("Level table has no row for level " + std::to_string(target) + "; level not forced");
    return std::nullopt;
  }
  level = target;
  totalExp = row->EXPInTotal;
  return target;
}

}  // namespace tilefall
