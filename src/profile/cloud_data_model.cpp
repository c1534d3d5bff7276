#include "profile/cloud_data_model.h"

#include "profile/user_data_model.h"

namespace tilefall {

bool CloudDataModel::Equals(const UserDataModel& user) const {
  return level == user.level && diamonds == user.diamond &&
         achievementPropertyCsv == user.achievementPropertiesValueCSV.value_or("") &&
         achievementUnlockCsv == user.achievementUnlockedAndClaimedCSV.value_or("") &&
         boughtSongs == user.listBoughtSongs && wins == user.wins && loses == user.loses;
}

}  // namespace tilefall
