// The profile's cloud copy: built and requested through the inert remote-function
// hook, so no request is ever made and nothing is merged.
#include <nlohmann/json.hpp>

#include "core/json/json_member_reader.h"
#include "platform/debug.h"
#include "profile/cloud_data_model.h"
#include "profile/cloud_function.h"
#include "profile/profile_helper.h"
#include "services/social/facebook_manager.h"
#include "services/social/social_sdk.h"

namespace tilefall {
namespace {

// The reply's map as a cloud record; members that do not fit keep their defaults.
CloudDataModel CloudRecordFromReply(const nlohmann::json& reply) {
  CloudDataModel cloud;
  if (!reply.is_object()) return cloud;
  JsonMemberReader read(reply);
  read("userId", cloud.userId);
  read("userName", cloud.userName);
  read("crowns", cloud.crowns);
  read("stars", cloud.stars);
  read("highScores", cloud.highScores);
  read("exp", cloud.exp);
  read("level", cloud.level);
  read("life", cloud.life);
  read("diamonds", cloud.diamonds);
  read("superSongs", cloud.superSongs);
  read("boughtSongs", cloud.boughtSongs);
  read("favoriteSongs", cloud.favoriteSongs);
  read("lifeCountDownStartTime", cloud.lifeCountDownStartTime);
  read("achievementPropertyCsv", cloud.achievementPropertyCsv);
  read("achievementUnlockCsv", cloud.achievementUnlockCsv);
  read("wins", cloud.wins);
  read("loses", cloud.loses);
  read("battleRating", cloud.battleRating);
  read("supersongCompensated", cloud.supersongCompensated);
  read("lastsyncDevice", cloud.lastsyncDevice);
  read("dataVersion", cloud.dataVersion);
  return cloud;
}

void OnCloudDataReceived(const CloudDataModel&) {}

}  // namespace

void CallParseFunction(const std::string&, const nlohmann::json&, const CloudFunctionCallback&) {}

void ProfileHelper::PushCloudData() {
  const auto& token = SocialSdk::Instance().CurrentAccessToken();
  if (!token || !rawUserData) return;
  const UserDataModel& user = *rawUserData;
  nlohmann::json scores = nlohmann::json::array();
  for (const auto& item : user.listHighscore)
    if (item) scores.push_back(*item);
  nlohmann::json parameters = {
      {"userId", token->userId},
      {"userName", FacebookManager::Instance().UserDisplayName().value_or("")},
      {"crowns", TotalCrowns()},
      {"stars", TotalStars()},
      {"highScores", std::move(scores)},
      {"exp", user.totalExp},
      {"level", user.level},
      {"life", user.life},
      {"diamonds", user.diamond},
      {"superSongs", nullptr},
      {"boughtSongs", user.listBoughtSongs},
      {"favoriteSongs", user.listFavoriteSongs},
      {"lifeCountDownStartTime", user.timeStartCountdown},
      {"achievementPropertyData", user.achievementPropertiesValueCSV.value_or("")},
      {"achievementUnlockData", user.achievementUnlockedAndClaimedCSV.value_or("")},
      {"wins", user.wins},
      {"loses", user.loses},
      {"battleRating", user.battleRating},
      {"supersongCompensated", 1},
      {"lastsyncDevice", user.lastsyncDevice},
      {"dataVersion", user.dataVersion},
  };
  CallParseFunction("UpdatePlayerData", parameters, nullptr);
}

void ProfileHelper::PullCloudData() {
  const auto& token = SocialSdk::Instance().CurrentAccessToken();
  const nlohmann::json parameters = {{"userId", token ? token->userId : std::string()}};
  CallParseFunction("GetPlayerData", parameters, [](bool faulted, const nlohmann::json& reply) {
    if (faulted) return;
    OnCloudDataReceived(CloudRecordFromReply(reply));
  });
}

}  // namespace tilefall
