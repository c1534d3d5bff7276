/*
 * Copies the local player record into a standalone cloud record and tells whether such a record
 * still matches a local one. CloudRecordOf fills the record by value, so later changes to the user
 * leave it alone, and Equals compares just the members listed in it.
 */
#include "profile/cloud_data_model.h"

#include <utility>

#include "profile/user_data_model.h"

namespace tilefall {

// An absent achievement text counts as an empty one, the same mapping CloudRecordOf uses, so a
// fresh copy compares equal.
bool CloudDataModel::Equals(const UserDataModel& user) const {
  return level == user.level && diamonds == user.diamond &&
         achievementPropertyCsv == user.achievementPropertiesValueCSV.value_or("") &&
         achievementUnlockCsv == user.achievementUnlockedAndClaimedCSV.value_or("") &&
         boughtSongs == user.listBoughtSongs && wins == user.wins && loses == user.loses;
}

CloudDataModel CloudRecordOf(const UserDataModel& user, std::string userId, std::string userName, int32_t crowns,
                             int32_t stars) {
  // superSongs and supersongCompensated have no source here and keep their defaults.
  CloudDataModel cloud;
  cloud.userId = std::move(userId);
  cloud.userName = std::move(userName);
  cloud.crowns = crowns;
  cloud.stars = stars;
  // Null entries are skipped, so highScores may be shorter than the user's list.
  for (const auto& item : user.listHighscore)
    if (item) cloud.highScores.push_back(*item);
  cloud.exp = user.totalExp;
  cloud.level = user.level;
  cloud.life = user.life;
  cloud.diamonds = user.diamond;
  cloud.boughtSongs = user.listBoughtSongs;
  cloud.favoriteSongs = user.listFavoriteSongs;
  cloud.lifeCountDownStartTime = user.timeStartCountdown;
  cloud.achievementPropertyCsv = user.achievementPropertiesValueCSV.value_or("");
  cloud.achievementUnlockCsv = user.achievementUnlockedAndClaimedCSV.value_or("");
  cloud.wins = user.wins;
  cloud.loses = user.loses;
  cloud.battleRating = user.battleRating;
  cloud.lastsyncDevice = user.lastsyncDevice;
  cloud.dataVersion = user.dataVersion;
  return cloud;
}

}  // namespace tilefall
