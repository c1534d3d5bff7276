/*
 * Checks the configuration records at the point where they meet stored text: what a new record
 * contains, which JSON member names it uses, and what reading makes of damaged or partial input.
 * Most tests build a GameConfigModel and compare its fields directly or pass it through JsonText.
 * Reading fills a record that already holds its defaults, so members that are absent or refused
 * show up as unchanged values. The remote addresses are the exception to the fixed defaults, since
 * they are put together from the current DeploymentSettings when a record is built. The last test
 * leaves JSON aside and follows one graphics option through the player preferences.
 */
#include "core/config/game_config_model.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "core/config/deployment_settings.h"
#include "core/config/game_data_model.h"
#include "core/config/game_version_model.h"
#include "core/json/json_record_text.h"
#include "core/config/option.h"
#include "platform/player_prefs.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using Json = nlohmann::json;

// Adds nothing to WorldTest; the separate type gives these tests a suite name of their own.
class GameConfigTest : public testing::WorldTest {};

TEST_F(GameConfigTest, NewRecordCarriesTheBuiltInDefaults) {
  const GameConfigModel config;
  EXPECT_EQ(config.configVersion, 461);
  EXPECT_EQ(config.secondsPerLife, 300);
  ASSERT_EQ(config.dailyrewardLives.size(), 7u);
  EXPECT_EQ(config.dailyrewardLives, (std::vector<int32_t>{0, 0, 0, 3, 3, 4, 5}));
  EXPECT_EQ(config.dailyrewardDiamonds, (std::vector<int32_t>{20, 40, 60, 80, 100, 120, 140}));
  // The size has to be an ASSERT, because front(), back() and the fixed indexes 2 and 10 below
  // would be undefined on a shorter list.
  ASSERT_EQ(config.localizeConfig.size(), 13u);
  EXPECT_EQ(config.localizeConfig.front(), "English#English");
  EXPECT_EQ(config.localizeConfig[2], "Portuguese#Portugeese");
  EXPECT_EQ(config.localizeConfig[10], "German#Germany");
  EXPECT_EQ(config.localizeConfig.back(), "Turkish#Turkish");
  EXPECT_EQ(config.crossPromotionStore.size(), 5u);
  EXPECT_EQ(config.battlesPremiumSongs.size(), 20u);
  EXPECT_EQ(config.firstSongs.back(), "riverflowsinyou");
  EXPECT_EQ(config.TIME_DISCONNECT_ALLOW, 3600);
  EXPECT_EQ(config.timeSyncData, 60.0f);
  // The f suffix matters in this exact comparison: the float nearest to 0.025 is about
  // 0.0250000004, so comparing it with the double 0.025 would fail.
  EXPECT_EQ(config.diamondChance, 0.025f);
  EXPECT_EQ(config.freeSongId, "christmas");
  EXPECT_EQ(config.updatePrompt, "none");
  // The A/B overrides: three off, two forcing option 0.
  EXPECT_EQ(config.songConfigOverride, -1);
  EXPECT_EQ(config.levelConfigOverride, -1);
  EXPECT_EQ(config.interstitialPolicy, -1);
  EXPECT_EQ(config.inGameAchievementOverride, 0);
  EXPECT_EQ(config.day0NotificationOverride, 0);
  EXPECT_EQ(config.PARSE_APPLICATION_ID, "Tf");
  EXPECT_EQ(config.PARSE_DOT_NET_KEY.size(), 40u);
  EXPECT_EQ(config.google_project_id.size(), 12u);
  ASSERT_EQ(config.nativead_ids.size(), 2u);
  EXPECT_EQ(config.nativead_ids[0].size(), 32u);
  // Index 15 in an id of 32 characters means 15 characters, the underscore, then 16 more.
  EXPECT_EQ(config.nativead_ids[0][15], '_');
}

// Two records are built on either side of a settings change, which shows that the addresses are
// read at construction and are not constants of the type.
TEST_F(GameConfigTest, RemoteAddressesComeFromTheShippedDeploymentSettings) {
  const GameConfigModel config;
  EXPECT_EQ(config.ConfigUserLevel_Link,
            "http://127.0.0.1:8765/tilefall2/tf201/ConfigGeneral/Tf2_ConfigLevel_Aug2.txt");
  EXPECT_EQ(config.storeDataURL, "http://127.0.0.1:8765/tilefall2/tf201/ConfigGeneral/Songdata_Sep3.csv");
  EXPECT_EQ(config.localizationURL, "http://127.0.0.1:8765/tilefall2/tf201/ConfigGeneral/Localization_Dec2.csv");
  EXPECT_EQ(config.achievementURL, "http://127.0.0.1:8765/tilefall2/tf201/Apr2017/AchievementData.csv");
  EXPECT_EQ(config.achievementPropertiesURL, "http://127.0.0.1:8765/tilefall2/tf201/Apr2017/PropertyData.csv");
  EXPECT_EQ(config.CHECK_GEO_IP_URL, "http://127.0.0.1:8765/geoip?pass=Torbelin7KQ");

  DeploymentSettings other;
  other.staticFileHost = "https://cdn.example.org";
  other.fanpageLink = "https://page.example.org/game";
  DeploymentSettings::Set(other);
  // Must be built after Set. Only the host part of storeDataURL follows the new settings, while
  // the path behind it stays the same; fanpageLink is taken over whole.
  const GameConfigModel changed;
  EXPECT_EQ(changed.storeDataURL, "https://cdn.example.org/tilefall2/tf201/ConfigGeneral/Songdata_Sep3.csv");
  EXPECT_EQ(changed.fanpageLink, "https://page.example.org/game");
}

// The member names are a storage format. Reading ignores unknown members and keeps defaults for
// absent ones, so a renamed field would silently lose its stored value; the odd spellings have to
// stay as they are for the same reason.
TEST_F(GameConfigTest, StoredMembersAreTheFieldNames) {
  const Json j = Json::parse(JsonText<GameConfigModel>::Write(GameConfigModel()));
  const std::set<std::string> expected = {
      "localizeConfig", "crossPromotionStore", "ConfigUserLevel_Link", "FirstExpForStar", "receivedExpForStar",
      "FirstExpForCrown", "receivedExpForCrown", "expDeductPerLevel", "MaxexpDeductPerLevel", "adsProviders",
      "listRegionQuellin", "ENABLE_PROTOBUG_MODE", "diamondDrop", "touchCount", "configVersion", "idsongfirst",
      "TIME_DISCONNECT_ALLOW", "ONLINE_URL_SERVER", "CHECK_GEO_IP_URL", "maxLifeLinkedUser", "maxLifeGuestUser",
      "secondsPerLife", "sessionTime", "rubyForOnline", "pecentRewardOnline", "google_project_id",
      "PARSE_SERVER_URL", "PARSE_APPLICATION_ID", "PARSE_DOT_NET_KEY", "parseVersion", "indexNativeAds",
      "nativead_ids", "videoAdsReward", "firstLoginDiamonds", "lives_exchange_values", "lives_exchange_prices",
      "firstNoteSpeed_dcrease", "interstitialIntervals", "storeDataURL", "achievementPropertiesURL",
      "achievementURL", "localizationURL", "fanpageLink", "maxDiamondPerGame", "diamondChance", "continuePrices",
      "continueCountDown", "scoreToDropDiamond", "speedToDropDiamond", "TIME_SYNC_LIMIT", "dailyrewardLives",
      "dailyrewardDiamonds", "defaultSpeedTable", "endlessSpeedTable", "ratingCondition", "maxRectTouch",
      "maxSpeedOverlapRect", "startSpeedToOverlap", "distanOverByMissing", "timeSyncData",
      "PT2_GAME_DEFAULT_SPEED", "dailyBattlesForReward", "dailyBattleRewardAmount", "adjustBattleSpeed",
      "maxBattleLevel", "adjustBattleSpeeds", "onlineSongBaseSpeeds", "battleExpFactors", "cheatEnabled",
      "allowEveryoneToInvite", "battleWaitTime", "nLevelUpPremiumTries", "nLevelUpPremiumSongs",
      "battlesPremiumSongs", "socialEventVersion", "useInstallAttribution", "songConfigOverride",
      "levelConfigOverride", "inGameAchievementOverride", "interstitialPolicy", "day0NotificationOverride",
      "crownsToUnlockPremium", "updatePrompt", "freeSongHours", "notificationTime", "freeSongId",
      "endlessInitScoreRatio", "offlineModeNotificationTime", "songLeaderboardSyncIntervalMinutes",
      "songLeaderboardStarsRequired", "songLeaderboardScoreRequired", "favoriteCountToShowRatePopup",
      "firstSongs"};
  std::set<std::string> actual;
  for (const auto& [key, value] : j.items()) actual.insert(key);
  // Comparing whole sets catches both directions: a field added without being listed here and a
  // listed field that is no longer written.
  EXPECT_EQ(actual, expected);
  // Floats are written as the decimal that reads back to the same float.
  EXPECT_EQ(j["diamondChance"].dump(), "0.025");
  // Widening to double before printing would turn 1.05 into 1.0499999523162842. The first entry
  // also shows that a whole float keeps its decimal point, unlike the integer below.
  EXPECT_EQ(j["defaultSpeedTable"].dump(), "[1.0,1.05,1.1,1.15,1.25,1.5,1.7,0.015]");
  EXPECT_EQ(j["TIME_DISCONNECT_ALLOW"].dump(), "3600");
}

// The values are picked to be hard to carry through text, and each differs from the default, so a
// member lost on the way would be noticed.
TEST_F(GameConfigTest, EveryFieldSurvivesTheRoundTrip) {
  GameConfigModel config;
  config.localizeConfig = {"Klingon#Klingon"};
  config.ConfigUserLevel_Link = "level";
  // One third has no finite binary or decimal form, so equality holds only if enough digits are
  // written.
  config.receivedExpForStar = 1.0f / 3.0f;
  config.TIME_DISCONNECT_ALLOW = 9000000000LL;  // wider than 32 bits
  // Covers a fraction, a value small enough to need an exponent and one close to the largest
  // float, about 3.4028e38.
  config.interstitialIntervals = {0.1f, 1e-7f, 3.4e38f};
  config.ENABLE_PROTOBUG_MODE = false;
  config.songConfigOverride = 3;
  // An empty list has to come back empty. The target starts with the default list, so a reader
  // that treated an empty array as absent would leave the defaults in place.
  config.onlineSongBaseSpeeds.clear();
  // Holds a quote, a backslash and a newline, which JSON must escape, followed by a two-byte UTF-8
  // character.
  config.freeSongId = "tw\"ink\\le\n\xC3\xA9";
  config.firstSongs = {};
  GameConfigModel back;
  std::string error;
  ASSERT_EQ(JsonText<GameConfigModel>::Read(JsonText<GameConfigModel>::Write(config), back, error), JsonReadResult::Ok)
      << error;
  EXPECT_EQ(back, config);
}

TEST_F(GameConfigTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  GameConfigModel config;
  std::string error;
  // The unknown member holds an array, so a whole nested value has to be skipped, and the result
  // is still Ok and not PartlyParsed.
  ASSERT_EQ(JsonText<GameConfigModel>::Read(R"({"configVersion":470,"somethingNew":[1,2],"secondsPerLife":120})",
                                            config, error),
            JsonReadResult::Ok);
  EXPECT_EQ(config.configVersion, 470);
  EXPECT_EQ(config.secondsPerLife, 120);
  EXPECT_EQ(config.freeSongId, "christmas");
  EXPECT_EQ(config.dailyrewardLives.size(), 7u);
}

TEST_F(GameConfigTest, MembersOfTheWrongTypeKeepDefaultsAndAreReported) {
  struct Case {
    const char* json;
    const char* member;
  };
  // Each text spoils one member and adds a good freeSongId after it. The number cases are a
  // string, a fraction and 99999999999, which is beyond the 32-bit maximum of 2147483647. One
  // wrong element refuses the whole list: [1,"two",3] leaves the seven defaults and not a list of
  // two or three.
  const Case cases[] = {
      {R"({"configVersion":"461x","freeSongId":"xmas"})", "configVersion"},
      {R"({"configVersion":461.5,"freeSongId":"xmas"})", "configVersion"},
      {R"({"configVersion":99999999999,"freeSongId":"xmas"})", "configVersion"},
      {R"({"dailyrewardLives":[1,"two",3],"freeSongId":"xmas"})", "dailyrewardLives"},
      {R"({"ENABLE_PROTOBUG_MODE":1,"freeSongId":"xmas"})", "ENABLE_PROTOBUG_MODE"},
      {R"({"timeSyncData":true,"freeSongId":"xmas"})", "timeSyncData"},
      {R"({"firstSongs":"twinkle","freeSongId":"xmas"})", "firstSongs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh record for each case, so that no value read by an earlier case can pass for a
    // default.
    GameConfigModel config;
    std::string error;
    EXPECT_EQ(JsonText<GameConfigModel>::Read(c.json, config, error), JsonReadResult::PartlyParsed);
    EXPECT_NE(error.find(c.member), std::string::npos) << error;
    EXPECT_EQ(config.freeSongId, "xmas");  // the other members are still read
    // These checks run for every case, although only one of the members is spoiled each time; they
    // also show that a refused member does not disturb its neighbours.
    EXPECT_EQ(config.configVersion, 461);
    EXPECT_EQ(config.dailyrewardLives.size(), 7u);
    EXPECT_TRUE(config.ENABLE_PROTOBUG_MODE);
    EXPECT_EQ(config.timeSyncData, 60.0f);
    EXPECT_EQ(config.firstSongs.size(), 7u);
  }
  GameConfigModel config;
  std::string error;
  // NotParsed covers text with no usable object at all: a top-level array, an object cut off in
  // the middle and an empty string.
  EXPECT_EQ(JsonText<GameConfigModel>::Read("[1,2]", config, error), JsonReadResult::NotParsed);
  EXPECT_EQ(JsonText<GameConfigModel>::Read("{\"configVersion\":4", config, error), JsonReadResult::NotParsed);
  EXPECT_EQ(JsonText<GameConfigModel>::Read("", config, error), JsonReadResult::NotParsed);
  // Whole numbers written as floats and null members are accepted as they are.
  EXPECT_EQ(JsonText<GameConfigModel>::Read(R"({"configVersion":462.0,"freeSongId":null})", config, error),
            JsonReadResult::Ok);
  // 462.0 has no fraction and is taken as 462, whereas 461.5 above was refused. The null leaves
  // freeSongId at its default without being reported.
  EXPECT_EQ(config.configVersion, 462);
  EXPECT_EQ(config.freeSongId, "christmas");
}

TEST_F(GameConfigTest, CompanionRecordsMapByFieldName) {
  GameVersionModel versions{1, 2, 3, 4, 5};
  // Both sides are parsed before comparing, so the order of the members in the written text does
  // not matter.
  EXPECT_EQ(Json::parse(JsonText<GameVersionModel>::Write(versions)),
            Json::parse(R"({"config":1,"store":2,"achievement":3,"localization":4,"configLevel":5})"));
  GameVersionModel back;
  std::string error;
  ASSERT_EQ(JsonText<GameVersionModel>::Read(R"({"store":7})", back, error), JsonReadResult::Ok);
  // Version numbers default to 0, so a file naming only the store leaves the other four at 0.
  EXPECT_EQ(back, (GameVersionModel{0, 7, 0, 0, 0}));

  GameDataModel data;
  EXPECT_EQ(data.numStart, 0);
  EXPECT_EQ(JsonText<GameDataModel>::Write(GameDataModel{12}), R"({"numStart":12})");
}

TEST_F(GameConfigTest, HdGraphicsOptionLivesInThePreferences) {
  Option option;
  // With nothing stored yet the option reads as off.
  EXPECT_FALSE(option.HDGraphicOn());
  option.SetHDGraphicOn(true);
  EXPECT_TRUE(option.HDGraphicOn());
  EXPECT_EQ(platform::PlayerPrefs::GetInt("HDGraphicOn"), 1);
  platform::PlayerPrefs::Close();  // stored durably: a reopened store still has it
  // Asks a new Option object after the store was closed, so the answer cannot come from a value
  // kept in the first object.
  EXPECT_TRUE(Option().HDGraphicOn());
  option.SetHDGraphicOn(false);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("HDGraphicOn"), 0);
  platform::PlayerPrefs::SetInt("HDGraphicOn", 2);  // only 1 means on
  EXPECT_FALSE(option.HDGraphicOn());
}

}  // namespace
}  // namespace tilefall
