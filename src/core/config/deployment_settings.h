#pragma once
// Secrets and hosts of one deployment: the passwords of the local files, the
// static file host, the remote services and the maker's identifiers. They are
// read from the packed "settings/deployment.json" and held nowhere in the code; a
// member the file leaves out stays empty (and is logged by name). None of these
// values is ever logged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tilefall {

class DeploymentSettings {
 public:
  static constexpr const char* kResourceName = "settings/deployment.json";

  // Local files.
  std::string dataPassword;           // profile, configuration, versions, catalogue
  std::string assetDatabasePassword;  // downloaded-asset database
  std::string storageSecret;          // keyed text encoding
  // Static file host of the remote data files (localisation, level table, audio).
  std::string staticFileHost;
  int32_t contentServerPort = 0;  // port of the local development file server
  // Remote services.
  std::string geolocationUrl;
  std::string geolocationKey;
  std::string onlineServerUrl;
  std::string parseServerUrl;
  std::string parseApplicationId;
  std::string parseClientKey;
  std::string googleProjectId;
  // Ad and social identifiers, links.
  std::vector<std::string> nativeAdIds;
  std::string fanpageLink;
  // The game's page in the app store, opened by the rating prompts.
  std::string storeLink = "https://store.tilefall.example/android/tilefall";
  std::string socialAppLink;
  std::string appIconUrl;
  std::vector<std::string> crossPromotionStore;
  // The ad network's unit ids, in its publisher-id/unit-id form (38 characters).
  std::string interstitialAdId;
  std::string rewardedAdId;
  // The further ad SDK: an 8-character hexadecimal app key, a user id, placements.
  std::string tarnwellAppKey;
  std::string tarnwellUserId;
  std::vector<std::string> tarnwellPlacements;
  // The social network: the app id and the base address of its Graph requests
  // (the development host answers them from remote/graph).
  std::string socialAppId;
  std::string socialGraphUrl;
  // The simulated ad network of the desktop build: the share of loads that are
  // filled (0..1), seconds a load takes, seconds a rewarded video runs before it
  // pays, seconds before an interstitial offers its close button, and the share
  // of shown ads that stall (never answer; their close button is there at once).
  float simulatedAdFillRate = 1.0f;
  float simulatedAdLoadSeconds = 1.0f;
  float simulatedRewardedSeconds = 5.0f;
  float simulatedInterstitialCloseDelaySeconds = 2.0f;
  float simulatedAdStallRate = 0.0f;
  // Largest download the game accepts; a larger answer fails instead of filling memory.
  int64_t maxDownloadBytes = 64ll * 1024 * 1024;

  // Whether the packed file was found and read in full. Without it the game has
  // no passwords for its files: start-up reports it as an error.
  bool loaded = false;

  // The settings in use: loaded from the packed file on first use. Engine::ResetWorld
  // drops them, so the next use reads the file again.
  static const DeploymentSettings& Instance();
  // Replaces the settings in use (tests, tools).
  static void Set(DeploymentSettings settings);
  // Forgets the settings in use; the next Instance() reads the packed file again.
  static void Reload();

  // Applies the members of a deployment JSON object over the current values. False
  // when the text is not a JSON object or some member has the wrong type (those keep
  // their value); `error` then names the position or the members, never a value.
  bool ApplyJson(std::string_view text, std::string& error);

  // The static file host joined with a path: exactly one "/" between them.
  std::string StaticFileUrl(std::string_view path) const;
  // The geolocation request address with its key.
  std::string GeolocationRequestUrl() const;
  // The Graph base address joined with a request path: exactly one "/" between them.
  std::string SocialGraphUrl(std::string_view path) const;

};

}  // namespace tilefall
