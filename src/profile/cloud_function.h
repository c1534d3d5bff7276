#pragma once
// The remote-function hook of the profile's cloud copy. No cloud backend exists:
// the call does nothing and its callback is never called.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tilefall {

class CloudDataModel;

// Receives whether the call faulted and the reply's map.
using CloudFunctionCallback = std::function<void(bool faulted, const nlohmann::json& reply)>;

void CallParseFunction(const std::string& funcName, const nlohmann::json& parameters,
                       const CloudFunctionCallback& callback);

// The parameter map of "UpdatePlayerData": the record's members by name, except
// that the two achievement texts go as "achievementPropertyData" and
// "achievementUnlockData", "superSongs" as none and "supersongCompensated" as 1.
nlohmann::json CloudPushParameters(const CloudDataModel& cloud);

// The reply of "GetPlayerData" as a cloud record; members that do not fit keep
// their defaults, and a reply that is no map gives a new record.
CloudDataModel CloudRecordFromReply(const nlohmann::json& reply);

}  // namespace tilefall
