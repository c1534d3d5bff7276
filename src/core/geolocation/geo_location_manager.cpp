#include "core/geolocation/geo_location_manager.h"

#include "core/config/deployment_settings.h"
#include "core/game_manager.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/web/internet_reachability.h"
#include "platform/web/web_request.h"

namespace tilefall {
namespace {

using platform::PlayerPrefs;

constexpr size_t kShortestKeptAnswer = 3;  // a kept text of 2 characters or fewer is no answer

std::string PackedAnswerResource() {
  return std::string(GameManager::BUILTIN_DATA_FOLDER) + GeoLocationManager::kPackedAnswerName;
}

double RealNow() { return platform::Engine::Instance().Time().realtimeSinceStartup; }

}  // namespace

void GeoLocationManager::Initialize() {
  // The record doubles as the started flag: it is non-null from the first call on, so a second
  // call cannot launch another request.
  if (countryCode) return;
  const std::string cached = PlayerPrefs::GetString(GEOLOCATION_KEY, "");
  Debug::Log("[Location] Cached geolocation info: " + cached);
  if (cached.size() >= kShortestKeptAnswer) {
    auto kept = std::make_shared<CountryCodeModel>();
    std::string error;
    if (kept->ReadJson(cached, error)) {
      countryCode = std::move(kept);
    } else {
      Debug::LogWarning("[Location] The kept geolocation info does not read: " + error);
    }
  }
  if (!countryCode) countryCode = std::make_shared<CountryCodeModel>();
  // Without a request no result will report back, so loading has to be marked finished here.
  if (platform::InternetReachability() == platform::NetworkReachability::NotReachable) {
    isLoaded = true;
    return;
  }
  StartRoutine(RequestRoutine(kRequestTimeout,
                              [this](bool succeeded, const std::string& text) { OnCompletedRequest(succeeded, text); }));
}

std::string GeoLocationManager::RequestUrl() {
  // Start-up asks before the configuration is loaded, so this is normally the
  // deployment's address.
  if (GameManager::IsInstanceValid()) {
    const GameConfigModel& configs = GameManager::Instance().GameConfigs();
    if (!configs.CHECK_GEO_IP_URL.empty()) return configs.CHECK_GEO_IP_URL;
  }
  return DeploymentSettings::Instance().GeolocationRequestUrl();
}

platform::Routine GeoLocationManager::RequestRoutine(double timeout, Result onResult) {
  const double start = RealNow();
  std::shared_ptr<platform::WebRequest> request = platform::WebClient::Instance().Get(RequestUrl());
  while (!request->isDone()) {
    // Every frame: start-up may be waiting for this answer.
    co_await platform::NextFrame();
    if (request->isDone()) break;
    if (RealNow() - start >= timeout) {
      request->Abort();
      onResult(false, "Request timed out");
      co_return;
    }
  }
  if (request->error().empty()) {
    onResult(true, request->text());
  } else {
    onResult(false, request->error());
  }
}

void GeoLocationManager::OnCompletedRequest(bool onsucced, const std::string& jsonString) {
  // A new record is swapped in, so a caller still holding the earlier pointer keeps the old data
  // and must call CountryCode() again.
  countryCode = std::make_shared<CountryCodeModel>();
  std::string error;
  if (onsucced && countryCode->ReadJson(jsonString, error)) {
    // Only text that has just mapped is stored, so a bad answer cannot overwrite the last good
    // one.
    PlayerPrefs::SetString(GEOLOCATION_KEY, jsonString);
    PlayerPrefs::Save();
    Debug::Log("[Location] Downloaded geolocation info: " + jsonString);
    isLoaded = true;
    return;
  }
  // Starts empty again so that nothing from a rejected answer mixes with the local one.
  countryCode = std::make_shared<CountryCodeModel>();
  // Uses the same test as GetLocalLocation, so the error below names the source actually read.
  const bool kept = !PlayerPrefs::GetString(GEOLOCATION_KEY, "").empty();
  std::string localError;
  if (!countryCode->ReadJson(GetLocalLocation(), localError)) {
    countryCode = std::make_shared<CountryCodeModel>();
    const std::string source =
        kept ? std::string("The kept geolocation info") : "Packed geolocation answer " + PackedAnswerResource();
    Debug::LogError("[Location] " + source + " does not read (" + localError + "); the country stays unknown");
  }
  Debug::Log(std::string(onsucced ? "[Location] Failed to parse downloaded geolocation info. Take the local one instead: "
                                  : "[Location] Failed to download geolocation info. Take the local one instead: ") +
             jsonString);
  isLoaded = true;
}

std::string GeoLocationManager::GetLocalLocation() const {
  std::string kept = PlayerPrefs::GetString(GEOLOCATION_KEY, "");
  if (!kept.empty()) return kept;
  if (auto packed = platform::Resources::LoadText(PackedAnswerResource())) return *packed;
  Debug::LogError("[Location] Packed geolocation answer " + PackedAnswerResource() + " is missing");
  return "";
}

}  // namespace tilefall
