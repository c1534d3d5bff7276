// The profile's cloud copy: built and requested through the inert remote-function
// hook, so no request is ever made and nothing is merged.
#include <nlohmann/json.hpp>
#include <utility>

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

// The callback is dropped without being called, so the reply handler in PullCloudData does not
// run.
void CallParseFunction(const std::string&, const nlohmann::json&, const CloudFunctionCallback&) {}

nlohmann::json CloudPushParameters(const CloudDataModel& cloud) {
  nlohmann::json parameters = cloud;
  // The remote call expects other names for these two members, so each value is moved to its new
  // key and the old key is erased below. Adding a key does not disturb the reference to the old
  // one, because a json object keeps its members in a std::map by default.
  parameters["achievementPropertyData"] = std::move(parameters["achievementPropertyCsv"]);
  parameters["achievementUnlockData"] = std::move(parameters["achievementUnlockCsv"]);
  parameters.erase("achievementPropertyCsv");
  parameters.erase("achievementUnlockCsv");
  parameters["superSongs"] = nullptr;
  parameters["supersongCompensated"] = 1;
  return parameters;
}

CloudDataModel CloudRecordFromReply(const nlohmann::json& reply) {
  CloudDataModel cloud;
  // A reply that is not an object, such as null or a list, gives a record of defaults.
  if (!reply.is_object()) return cloud;
  try {
    from_json(reply, cloud);
  } catch (const JsonMappingError&) {
    // The members that fit were read; the others keep their defaults.
  }
  return cloud;
}

void ProfileHelper::PushCloudData() {
  const auto& token = SocialSdk::Instance().CurrentAccessToken();
  // Both are needed: the token supplies the user id and the record supplies the content.
  if (!token || !rawUserData) return;
  const auto parameters = CloudPushParameters(CloudRecordOf(
      *rawUserData, token->userId, FacebookManager::Instance().UserDisplayName().value_or(""), TotalCrowns(), TotalStars()));
  CallParseFunction("UpdatePlayerData", parameters, nullptr);
}

void ProfileHelper::PullCloudData() {
  const auto& token = SocialSdk::Instance().CurrentAccessToken();
  const nlohmann::json parameters = {{"userId", token ? token->userId : std::string()}};
  CallParseFunction("GetPlayerData", parameters, [](bool faulted, const nlohmann::json& reply) {
    // A failed call is dropped before its reply is converted, so it cannot pass for a record of
    // defaults.
    if (faulted) return;
    OnCloudDataReceived(CloudRecordFromReply(reply));
  });
}

}  // namespace tilefall
