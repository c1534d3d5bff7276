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

void OnCloudDataReceived(const CloudDataModel&) {}

}  // namespace

void CallParseFunction(const std::string&, const nlohmann::json&, const CloudFunctionCallback&) {}

nlohmann::json CloudPushParameters(const CloudDataModel& cloud) {
  return {
      {"userId", cloud.userId},
      {"userName", cloud.userName},
      {"crowns", cloud.crowns},
      {"stars", cloud.stars},
      {"highScores", cloud.highScores},
      {"exp", cloud.exp},
      {"level", cloud.level},
      {"life", cloud.life},
      {"diamonds", cloud.diamonds},
      {"superSongs", nullptr},
      {"boughtSongs", cloud.boughtSongs},
      {"favoriteSongs", cloud.favoriteSongs},
      {"lifeCountDownStartTime", cloud.lifeCountDownStartTime},
      {"achievementPropertyData", cloud.achievementPropertyCsv},
      {"achievementUnlockData", cloud.achievementUnlockCsv},
      {"wins", cloud.wins},
      {"loses", cloud.loses},
      {"battleRating", cloud.battleRating},
      {"supersongCompensated", 1},
      {"lastsyncDevice", cloud.lastsyncDevice},
      {"dataVersion", cloud.dataVersion},
  };
}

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

void ProfileHelper::PushCloudData() {
  const auto& token = SocialSdk::Instance().CurrentAccessToken();
  if (!token || !rawUserData) return;
  const auto parameters = CloudPushParameters(CloudRecordOf(
      *rawUserData, token->userId, FacebookManager::Instance().UserDisplayName().value_or(""), TotalCrowns(), TotalStars()));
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
