/*
 * Keeps one lazily loaded set of deployment settings for the process and builds request addresses
 * from it. Instance fills the slot through LoadPacked, which lays the packed JSON over the
 * built-in values with ApplyJson; Set fills it directly, and Reload or the registered reset
 * callback empties it. Problems with the packed file are logged, and the game goes on with
 * whatever values are then in place.
 */
#include "core/deployment_settings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "core/json_mapping.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "platform/singleton.h"

namespace tilefall {
namespace {

// A reset clears only settings; registered stays true, so the callback is added once however often
// the settings are dropped.
struct SettingsSlot {
  std::optional<DeploymentSettings> settings;
  bool registered = false;
};

SettingsSlot& Slot() {
  static SettingsSlot slot;
  if (!slot.registered) {
    // Set before Add because the callback itself calls Slot(), which must then find the
    // registration done.
    slot.registered = true;
    platform::SingletonRegistry::Add([] { Slot().settings.reset(); });
  }
  return slot;
}

DeploymentSettings LoadPacked() {
  DeploymentSettings settings;
  const auto text = platform::Resources::LoadText(DeploymentSettings::kResourceName);
  if (!text) {
    Debug::LogWarning(std::string("Deployment settings ") + DeploymentSettings::kResourceName +
                      " not found, using the built-in settings");
    return settings;
  }
  std::string error;
  // A failure does not discard the object: members read successfully keep their new values and the
  // others their built-in ones. Instance stores this result, so the file is not tried again until
  // the slot is emptied.
  if (!settings.ApplyJson(*text, error))
    Debug::LogError(std::string("Deployment settings ") + DeploymentSettings::kResourceName + " unreadable: " + error);
  return settings;
}

}  // namespace

// The reference points into the slot. Reload or a reset destroys the object behind it, and Set
// changes its values, so callers should copy what they need to keep.
const DeploymentSettings& DeploymentSettings::Instance() {
  auto& slot = Slot();
  if (!slot.settings) slot.settings = LoadPacked();
  return *slot.settings;
}

void DeploymentSettings::Set(DeploymentSettings settings) { Slot().settings = std::move(settings); }

void DeploymentSettings::Reload() { Slot().settings.reset(); }

bool DeploymentSettings::ApplyJson(std::string_view text, std::string& error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // Only the position: the library's message quotes the text, which holds secrets.
    error = "not valid JSON (byte " + std::to_string(e.byte) + ")";
    return false;
  }
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // The reader works on j, which is therefore declared outside the try block. Type errors surface
  // in Finish, after all members have had their turn, so one bad member does not stop those listed
  // after it.
  JsonMemberReader read(j);
  read("dataPassword", dataPassword);
  read("assetDatabasePassword", assetDatabasePassword);
  read("storageSecret", storageSecret);
  read("staticFileHost", staticFileHost);
  read("contentServerPort", contentServerPort);
  read("geolocationUrl", geolocationUrl);
  read("geolocationKey", geolocationKey);
  read("onlineServerUrl", onlineServerUrl);
  read("parseServerUrl", parseServerUrl);
  read("parseApplicationId", parseApplicationId);
  read("parseClientKey", parseClientKey);
  read("googleProjectId", googleProjectId);
  read("nativeAdIds", nativeAdIds);
  read("fanpageLink", fanpageLink);
  read("socialAppLink", socialAppLink);
  read("appIconUrl", appIconUrl);
  read("crossPromotionStore", crossPromotionStore);
  try {
    read.Finish();
  } catch (const JsonMappingError& e) {
    error = e.what();
    return false;
  }
  return true;
}

// Slashes are trimmed from both sides before one is added: "host//" and "/a/b" give "host/a/b". An
// empty path gives "host/".
std::string DeploymentSettings::StaticFileUrl(std::string_view path) const {
  std::string url = staticFileHost;
  while (!url.empty() && url.back() == '/') url.pop_back();
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  url += '/';
  url += path;
  return url;
}

// An address that already has a query gets "&", otherwise "?" starts one. The result contains the
// key, so it must stay out of the log too.
std::string DeploymentSettings::GeolocationRequestUrl() const {
  return geolocationUrl + (geolocationUrl.find('?') == std::string::npos ? "?" : "&") + "pass=" + geolocationKey;
}

// This runs as a member initialiser of each new DeploymentSettings, so it must not call
// Instance(), which would construct another one and recurse. Its hosts are fixed here and do not
// follow staticFileHost.
std::vector<std::string> DeploymentSettings::DefaultCrossPromotion() {
  // banner#icon#Android link#iOS link#tracking tag#slogan
  const std::string host = "https://files.tilefall.example/tilefall2/promo/";
  const std::string android = "https://store.tilefall.example/android/";
  const std::string ios = "https://store.tilefall.example/ios/";
  // The six fields are split by "#", so neither a game name nor a slogan may contain one.
  // "drumfall" gives the files drumfall_banner.png and drumfall_icon.png and the tag tf_drumfall.
  auto entry = [&](const std::string& game, const std::string& slogan) {
    return host + game + "_banner.png#" + host + game + "_icon.png#" + android + game + "#" + ios + game + "#tf_" +
           game + "#" + slogan;
  };
  return {entry("drumfall", "Keep the beat on four drums!"), entry("guitarfall", "Strum along with the hits!"),
          entry("tilefallclassic", "The classic piano challenge."), entry("beatrunner", "Run to the rhythm!"),
          entry("chorddash", "Chords, combos and speed!")};
}

}  // namespace tilefall
