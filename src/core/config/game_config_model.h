#pragma once
// Every tunable of the game with its built-in default. The record is also the
// content of the cached configuration file, whose JSON members are exactly these
// field names: renaming a field changes a stored format.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace tilefall {

class GameConfigModel {
 public:
  // Every default below; the addresses and identifiers of the deployment come
  // from DeploymentSettings.
  GameConfigModel();

  // Language and remote files.
  std::vector<std::string> localizeConfig;  // "language#flag picture"
  std::vector<std::string> crossPromotionStore;
  std::string ConfigUserLevel_Link;

  // Experience.
  float FirstExpForStar = 0.1f;
  float receivedExpForStar = 0.02f;
  float FirstExpForCrown = 0.06f;
  float receivedExpForCrown = 0.06f;
  float expDeductPerLevel = 0.05f;
  float MaxexpDeductPerLevel = 0.9f;

  // Ads and general switches.
  std::vector<std::string> adsProviders = {"Quellin", "Tarnwell"};
  std::vector<std::string> listRegionQuellin = {"US", "GB", "IT", "FR", "ES", "DE"};
  bool ENABLE_PROTOBUG_MODE = true;
  int32_t diamondDrop = 1;
  int32_t touchCount = 4;
  int32_t configVersion = 461;
  int32_t idsongfirst = 1;
  int64_t TIME_DISCONNECT_ALLOW = 3600;  // seconds
  std::string ONLINE_URL_SERVER;
  std::string CHECK_GEO_IP_URL;

  // Lives and online rewards.
  int32_t maxLifeLinkedUser = 30;
  int32_t maxLifeGuestUser = 20;
  int32_t secondsPerLife = 300;
  int32_t sessionTime = 30;
  int32_t rubyForOnline = 2;
  float pecentRewardOnline = 1.0f;

  // Backend identifiers.
  std::string google_project_id;
  std::string PARSE_SERVER_URL;
  std::string PARSE_APPLICATION_ID;
  std::string PARSE_DOT_NET_KEY;
  int32_t parseVersion = 1;

  // Ads, rewards and economy.
  std::vector<int32_t> indexNativeAds = {20, 7};
  std::vector<std::string> nativead_ids;
  int32_t videoAdsReward = 50;
  int32_t firstLoginDiamonds = 100;
  std::vector<int32_t> lives_exchange_values = {5, 10, 25, 60};
  std::vector<int32_t> lives_exchange_prices = {100, 200, 450, 800};
  float firstNoteSpeed_dcrease = 2.6f;
  std::vector<float> interstitialIntervals = {60.0f, 75.0f, 90.0f};
  std::string storeDataURL;
  std::string achievementPropertiesURL;
  std::string achievementURL;
  std::string localizationURL;
  std::string fanpageLink;
  int32_t maxDiamondPerGame = 2;
  float diamondChance = 0.025f;
  std::vector<int32_t> continuePrices = {5, 10, 15};
  int32_t continueCountDown = 8;
  int32_t scoreToDropDiamond = 400;
  float speedToDropDiamond = 2.2f;
  float TIME_SYNC_LIMIT = 0.1f;
  std::vector<int32_t> dailyrewardLives = {0, 0, 0, 3, 3, 4, 5};
  std::vector<int32_t> dailyrewardDiamonds = {20, 40, 60, 80, 100, 120, 140};

  // Speed tables and gameplay tuning.
  std::vector<float> defaultSpeedTable = {1.0f, 1.05f, 1.1f, 1.15f, 1.25f, 1.5f, 1.7f, 0.015f};
  std::vector<float> endlessSpeedTable = {1.0f, 1.05f, 1.1f, 1.15f, 1.5f, 1.7f, 1.8f, 0.015f};
  int32_t ratingCondition = 6;
  float maxRectTouch = 0.7f;
  float maxSpeedOverlapRect = 4.8f;
  float startSpeedToOverlap = 2.0f;
  float distanOverByMissing = 300.0f;
  float timeSyncData = 60.0f;  // seconds
  float PT2_GAME_DEFAULT_SPEED = 240.0f;

  // Battle mode.
  int32_t dailyBattlesForReward = 5;
  int32_t dailyBattleRewardAmount = 20;
  bool adjustBattleSpeed = true;
  int32_t maxBattleLevel = 4;
  std::vector<int32_t> adjustBattleSpeeds = {3, 3, 3, 3, 3, 3};
  std::vector<float> onlineSongBaseSpeeds = {3.0f, 3.555556f, 4.173913f, 4.537815f, 5.111111f, 6.333333f, 6.666667f};
  std::vector<float> battleExpFactors = {0.66667f, 0.4f, 0.3f, 0.3f};
  bool cheatEnabled = true;
  bool allowEveryoneToInvite = true;
  float battleWaitTime = 10.0f;  // seconds

  // Unlocks, events, A/B overrides and leaderboards.
  int32_t nLevelUpPremiumTries = 1;
  int32_t nLevelUpPremiumSongs = 3;
  std::vector<int32_t> battlesPremiumSongs = {1010, 17,   1029, 1030, 7,    1028, 1011, 1043, 1021, 1047,
                                              1054, 1058, 1059, 1060, 1061, 1063, 1073, 1072, 1086, 1082};
  int32_t socialEventVersion = 1;
  bool useInstallAttribution = true;
  int32_t songConfigOverride = -1;
  int32_t levelConfigOverride = -1;
  int32_t inGameAchievementOverride = 0;
  int32_t interstitialPolicy = -1;
  int32_t day0NotificationOverride = 0;
  int32_t crownsToUnlockPremium = 3;
  std::string updatePrompt = "none";
  int32_t freeSongHours = 2;  // hours
  int32_t notificationTime = 1800;  // seconds
  std::string freeSongId = "christmas";
  float endlessInitScoreRatio = 0.9f;
  int32_t offlineModeNotificationTime = 2200;  // seconds
  int32_t songLeaderboardSyncIntervalMinutes = 60;
  int32_t songLeaderboardStarsRequired = 1;
  int32_t songLeaderboardScoreRequired = 0;
  int32_t favoriteCountToShowRatePopup = 3;
  std::vector<std::string> firstSongs = {"twinkle", "JingleBells", "cannonind2", "beauti",
                                         "alway",   "auldlangsyne", "riverflowsinyou"};

  bool operator==(const GameConfigModel&) const = default;
};

// JSON by field name; reading keeps the current values of missing members.
void to_json(nlohmann::json& j, const GameConfigModel& config);
void from_json(const nlohmann::json& j, GameConfigModel& config);

}  // namespace tilefall
