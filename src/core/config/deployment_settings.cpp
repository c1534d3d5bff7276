/*
 * Loads the deployment's settings from a packed JSON resource on first use and hands out one
 * shared copy. Instance fills the slot through LoadPacked, which passes the text to ApplyJson; Set
 * replaces the slot's content and Reload empties it. The two field lists drive the reading, so a
 * setting must stand in one of them to be read at all. Messages carry member names and positions,
 * not values.
 */
#include "core/config/deployment_settings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "core/json/json_member_reader.h"
#include "core/json/json_parse.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "platform/singleton.h"

namespace tilefall {
namespace {

// Every member the settings file must hold, in declaration order (a missing one
// is named in a warning), then those that may be left out for their defaults.
// clang-format off
#define TILEFALL_DEPLOYMENT_FIELDS(X)                                                                       \
  X(dataPassword) X(assetDatabasePassword) X(storageSecret) X(staticFileHost) X(contentServerPort)          \
  X(geolocationUrl) X(geolocationKey) X(onlineServerUrl) X(parseServerUrl) X(parseApplicationId)            \
  X(parseClientKey) X(googleProjectId) X(nativeAdIds) X(fanpageLink) X(socialAppLink) X(appIconUrl)         \
  X(crossPromotionStore) X(interstitialAdId) X(rewardedAdId) X(tarnwellAppKey) X(tarnwellUserId)              \
  X(tarnwellPlacements) X(socialAppId) X(socialGraphUrl)
// A name here is read like the others but goes unmentioned when absent: without maxDownloadBytes
// the limit stays 64 * 1024 * 1024 = 67108864 bytes.
#define TILEFALL_DEPLOYMENT_OPTIONAL_FIELDS(X)                                                              \
  X(maxDownloadBytes) X(simulatedAdFillRate) X(simulatedAdLoadSeconds) X(simulatedRewardedSeconds)         \
  X(simulatedInterstitialCloseDelaySeconds) X(simulatedAdStallRate) X(storeLink)
// clang-format on

// The settings in use; none until first asked for, and again after a world reset.
std::optional<DeploymentSettings>& Slot() {
  static platform::WorldScoped<std::optional<DeploymentSettings>> slot;
  return slot.get();
}

DeploymentSettings LoadPacked() {
  DeploymentSettings settings;
  const auto text = platform::Resources::LoadText(DeploymentSettings::kResourceName);
  if (!text) {
    Debug::LogError(std::string("Deployment settings ") + DeploymentSettings::kResourceName +
                    " not found: the game cannot read or write its files");
    return settings;
  }
  std::string error;
  if (!settings.ApplyJson(*text, error)) {
    Debug::LogError(std::string("Deployment settings ") + DeploymentSettings::kResourceName + " unreadable: " + error);
    return settings;
  }
  // Also reached when required members are missing, since that only warns. A member of the wrong
  // type makes ApplyJson fail and leaves this false.
  settings.loaded = true;
  return settings;
}

}  // namespace

const DeploymentSettings& DeploymentSettings::Instance() {
  auto& slot = Slot();
  // A failed load fills the slot too, so the file is not tried again, nor its error logged again,
  // until the slot is emptied.
  if (!slot) slot = LoadPacked();
  return *slot;
}

void DeploymentSettings::Set(DeploymentSettings settings) { Slot() = std::move(settings); }

// This destroys the stored object, so a reference obtained earlier from Instance must not be used
// afterwards.
void DeploymentSettings::Reload() { Slot().reset(); }

bool DeploymentSettings::ApplyJson(std::string_view text, std::string& error) {
  nlohmann::json j;
  // Only positions and kinds: the library's messages quote the text, which holds secrets.
  if (!ParseJsonText(text, j, error)) return false;
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  JsonMemberReader read(j);
  DeploymentSettings& record = *this;
  TILEFALL_DEPLOYMENT_FIELDS(TILEFALL_READ_MEMBER)
  TILEFALL_DEPLOYMENT_OPTIONAL_FIELDS(TILEFALL_READ_MEMBER)
  std::string missing;
#define TILEFALL_NOTE_MISSING(name) \
  if (!j.contains(#name)) missing += (missing.empty() ? "" : ", ") + std::string(#name);
  TILEFALL_DEPLOYMENT_FIELDS(TILEFALL_NOTE_MISSING)
#undef TILEFALL_NOTE_MISSING
  if (!missing.empty()) Debug::LogWarning("Deployment settings without: " + missing);
  // Finish throws for members of the wrong type, after the missing ones have been logged, so one
  // run can report both.
  try {
    read.Finish();
  } catch (const JsonMappingError& e) {
    error = e.what();
    return false;
  }
  return true;
}

namespace {
// Slashes at the joint are stripped before one is added: "host//" and "/a/b.csv" give
// "host/a/b.csv", and an empty path gives "host/".
std::string JoinUrl(std::string url, std::string_view path) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  url += '/';
  url += path;
  return url;
}
}  // namespace

std::string DeploymentSettings::StaticFileUrl(std::string_view path) const { return JoinUrl(staticFileHost, path); }

std::string DeploymentSettings::SocialGraphUrl(std::string_view path) const { return JoinUrl(socialGraphUrl, path); }

std::string DeploymentSettings::GeolocationRequestUrl() const {
  // An address that already has a query is extended with "&": "geo?v=1" and key K give
  // "geo?v=1&pass=K", while "geo" gives "geo?pass=K".
  return geolocationUrl + (geolocationUrl.find('?') == std::string::npos ? "?" : "&") + "pass=" + geolocationKey;
}

}  // namespace tilefall
