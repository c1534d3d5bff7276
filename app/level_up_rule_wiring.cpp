#include "level_up_rule_wiring.h"

#include "profile/level_up_rule.h"
#include "profile/profile_helper.h"

namespace tilefall {

void InstallLevelUpRuleInProfile() {
  ProfileHelper::Seams& rules = ProfileHelper::GetSeams();
  rules.addExp = [](UserDataModel& record, int32_t expAdd, const ConfigUserLevel* table) {
    return LevelUpRule::AddExpForUser(record.level, record.totalExp, expAdd, table);
  };
  // A forced level that cannot be set leaves the record and answers its level.
  rules.forceLevel = [](UserDataModel& record, int32_t level, const ConfigUserLevel* table) {
    return LevelUpRule::SetForceLevel(level, record.level, record.totalExp, table).value_or(record.level);
  };
}

}  // namespace tilefall
