#pragma once
// The player profile record: diamonds, lives, experience and level, best results,
// bought and favourite songs, the social-link flag and a few carried counters.
// Stored as JSON, one key per field named as the field, in the encrypted
// "userdata" file. A key missing from a file keeps the constructor's value.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/score_item_model.h"

namespace tilefall {

using ScoreList = std::vector<std::shared_ptr<ScoreItemModel>>;

class UserDataModel {
 public:
  UserDataModel();

  int32_t totalExp = 999999;
  int32_t level = 100;
  int32_t life = 0;
  int32_t diamond = 0;
  // The items are shared with the high-score manager's index, never copied.
  ScoreList listHighscore;
  std::vector<std::string> listBoughtSongs;
  std::vector<std::string> listFavoriteSongs;
  bool isLoggedInFacebook = false;
  double timeStartCountdown = 0;  // Unix seconds when the running life recharge began
  std::optional<std::string> achievementPropertiesValueCSV;   // carried only
  std::optional<std::string> achievementUnlockedAndClaimedCSV;  // carried only
  int32_t wins = 0;          // carried only
  int32_t loses = 0;         // carried only
  int32_t battleRating = 0;  // carried only
  std::string lastsyncDevice;
  int32_t dataVersion = 0;   // raised by one on every save
  int32_t modelVersion = 0;

  // The best-result item of a song, or nullptr.
  std::shared_ptr<ScoreItemModel> FindScore(const std::string& itemName) const;
  // Folds items that name the same song into the first of them, keeping the best
  // of each value. True when something was folded.
  bool MergeDuplicateScores();
};

// JSON by field name; reading keeps the current values of missing members.
void to_json(nlohmann::json& j, const UserDataModel& user);
void from_json(const nlohmann::json& j, UserDataModel& user);

}  // namespace tilefall
