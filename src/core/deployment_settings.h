#pragma once
// Secrets and hosts of one deployment: the passwords of the local files, the
// static file host, the remote services and the maker's identifiers. They are
// read from the packed "settings/deployment.json"; every member that file leaves
// out keeps the built-in value below. None of these values is ever logged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tilefall {

class DeploymentSettings {
 public:
  static constexpr const char* kResourceName = "settings/deployment.json";

  // Local files.
  std::string dataPassword = "plumcidertoastbymintgardenqzx";  // profile, configuration, versions, catalogue
  std::string assetDatabasePassword = "vex5168";                // downloaded-asset database
  std::string storageSecret = "kelo_vrb";                       // keyed text encoding

  // Static file host of the remote data files (localisation, level table, audio).
  std::string staticFileHost = "https://files.tilefall.example/";
  int32_t contentServerPort = 8765;  // port of the local development file server

  // Remote services.
  std::string geolocationUrl = "http://geo.tilefall.example:8081/geoip";
  std::string geolocationKey = "Torbelin7KQ";
  std::string onlineServerUrl = "http://battle.tilefall.example:7004/";
  std::string parseServerUrl = "http://data.tilefall.example:1346/parse/";
  std::string parseApplicationId = "Tf";
  std::string parseClientKey = "t1f4llc0ntentcl13ntk3y000000000000000000";  // 40 characters
  std::string googleProjectId = "104857600012";                                // 12 digits

  // Ad and social identifiers, links.
  std::vector<std::string> nativeAdIds = {"100000000000001_1000000000000001",
                                          "100000000000001_1000000000000002"};
  std::string fanpageLink = "https://social.tilefall.example/tilefallgame";
  std::string socialAppLink = "https://social.tilefall.example/app/tilefall";
  std::string appIconUrl = "https://files.tilefall.example/tilefall2/icon/icon_128.png";
  std::vector<std::string> crossPromotionStore = DefaultCrossPromotion();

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

  static std::vector<std::string> DefaultCrossPromotion();
};

}  // namespace tilefall
