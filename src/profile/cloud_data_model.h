#pragma once
// The profile as a cloud copy would hold it. No cloud copy is kept: the record
// exists for the inert cloud operations of the profile.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "profile/score_item_model.h"

namespace tilefall {

class UserDataModel;

class CloudDataModel {
 public:
  std::string userId;
  std::string userName;
  int32_t crowns = 0;
  int32_t stars = 0;
  std::vector<ScoreItemModel> highScores;
  int32_t exp = 0;
  int32_t level = 0;
  int32_t life = 0;
  int32_t diamonds = 0;
  std::vector<std::string> superSongs;
  std::vector<std::string> boughtSongs;
  std::vector<std::string> favoriteSongs;
  double lifeCountDownStartTime = 0;
  std::string achievementPropertyCsv;
  std::string achievementUnlockCsv;
  int32_t wins = 0;
  int32_t loses = 0;
  int32_t battleRating = 0;
  int32_t supersongCompensated = 0;
  std::string lastsyncDevice;
  int32_t dataVersion = 0;

  // True when level, diamonds, both achievement texts, the bought songs (in
  // order), wins and loses agree with the local record.
  bool Equals(const UserDataModel& user) const;
};

// The cloud copy of the local record: the token's user id, the social display
// name and the two totals beside the record's own values.
CloudDataModel CloudRecordOf(const UserDataModel& user, std::string userId, std::string userName, int32_t crowns,
                             int32_t stars);

// JSON by field name.
void to_json(nlohmann::json& j, const CloudDataModel& cloud);
void from_json(const nlohmann::json& j, CloudDataModel& cloud);

}  // namespace tilefall
