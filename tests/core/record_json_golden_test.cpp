// The exact text of each stored core record, so a change in how records are
// mapped cannot change a stored file unnoticed. Each case writes a record with
// every member set, compares the text byte for byte, and reads it back.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/catalogue/song_data_model.h"
#include "core/catalogue/store_data_model.h"
#include "core/config/deployment_settings.h"
#include "core/config/game_config_model.h"
#include "core/config/game_data_model.h"
#include "core/config/game_version_model.h"
#include "core/json/json_record_text.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

class RecordJsonGoldenTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    testing::WorldTest::SetUp();
    // Fixed settings: the configuration's defaults are built from them.
    DeploymentSettings settings;
    settings.staticFileHost = "https://cdn.test";
    settings.geolocationUrl = "https://geo.test/ip";
    settings.geolocationKey = "k";
    settings.onlineServerUrl = "https://online.test";
    settings.parseServerUrl = "https://parse.test";
    settings.parseApplicationId = "app";
    settings.parseClientKey = "client";
    settings.googleProjectId = "g1";
    settings.nativeAdIds = {"n1", "n2"};
    settings.fanpageLink = "https://page.test";
    settings.crossPromotionStore = {"c1"};
    // Must happen before a test constructs a GameConfigModel; one built earlier would hold other
    // defaults and miss the pinned text.
    DeploymentSettings::Set(settings);
  }
};

// Each member gets a value that differs from a new song's, so a member left out of the mapping
// shows up in the text or in the comparison after reading back.
SongDataModel FullSong() {
  SongDataModel song;
  song.ID = 7;
  // The two bytes of the accented letter are UTF-8 and must pass through unescaped, while the
  // quotes gain a backslash in the text.
  song.name = "Caf\xc3\xa9 \"Noir\"";
  song.author = "A\\B";
  song.songURL = "https://cdn.test/s.mp3";
  song.storeID = "noir";
  song.version = 2;
  song.pricePrimary = 30;
  song.starsToUnlock = 3;
  song.LvToUnlock = 5;
  // A float cannot hold 0.1 exactly, and widened to double it would print as 0.10000000149011612.
  // The pinned "0.1" therefore also checks that the short float form is written.
  song.maxBPM = 0.1f;
  song.ticksPerTile = 480;
  song.speedModifier = -1.5f;
  song.battleSpeedFactor = 1.25f;
  song.speedPerStar = std::vector<float>{1.1f, 1.3f, 1.7f};
  // Stored as its number, so the text has "type":1; renumbering the enumeration would change
  // stored files.
  song.type = SongItemType::Hot;
  song.isZuzevUveza = 1;
  return song;
}

TEST_F(RecordJsonGoldenTest, ConfigurationTextIsPinned) {
  // Nothing is assigned, so the text pins the default values as well as the keys: changing a
  // default breaks this test too.
  GameConfigModel config;
  const std::string text = JsonText<GameConfigModel>::Write(config);
  // Keys stand in byte order, so capitals precede small letters: "TIME_SYNC_LIMIT" comes before
  // "achievementPropertiesURL". Whole-number floats keep their fraction, as in
  // "battleWaitTime":10.0, while integers such as "touchCount":4 have none.
  EXPECT_EQ(text,
            R"({"CHECK_GEO_IP_URL":"https://geo.test/ip?pass=k",)"
            R"("ConfigUserLevel_Link":"https://cdn.test/tilefall2/tf201/ConfigGeneral/Tf2_ConfigLevel_Aug2.txt",)"
            R"("ENABLE_PROTOBUG_MODE":true,"FirstExpForCrown":0.06,"FirstExpForStar":0.1,)"
            R"("MaxexpDeductPerLevel":0.9,"ONLINE_URL_SERVER":"https://online.test","PARSE_APPLICATION_ID":"app",)"
            R"("PARSE_DOT_NET_KEY":"client","PARSE_SERVER_URL":"https://parse.test","PT2_GAME_DEFAULT_SPEED":240.0,)"
            R"("TIME_DISCONNECT_ALLOW":3600,"TIME_SYNC_LIMIT":0.1,)"
            R"("achievementPropertiesURL":"https://cdn.test/tilefall2/tf201/Apr2017/PropertyData.csv",)"
            R"("achievementURL":"https://cdn.test/tilefall2/tf201/Apr2017/AchievementData.csv",)"
            R"("adjustBattleSpeed":true,"adjustBattleSpeeds":[3,3,3,3,3,3],"adsProviders":["Quellin","Tarnwell"],)"
            R"("allowEveryoneToInvite":true,"battleExpFactors":[0.66667,0.4,0.3,0.3],"battleWaitTime":10.0,)"
            R"("battlesPremiumSongs":[1010,17,1029,1030,7,1028,1011,1043,1021,1047,1054,1058,1059,1060,1061,1063,1073,1072,1086,1082],)"
            R"("cheatEnabled":true,"configVersion":461,"continueCountDown":8,"continuePrices":[5,10,15],)"
            R"("crossPromotionStore":["c1"],"crownsToUnlockPremium":3,"dailyBattleRewardAmount":20,)"
            R"("dailyBattlesForReward":5,"dailyrewardDiamonds":[20,40,60,80,100,120,140],)"
            R"("dailyrewardLives":[0,0,0,3,3,4,5],"day0NotificationOverride":0,)"
            R"("defaultSpeedTable":[1.0,1.05,1.1,1.15,1.25,1.5,1.7,0.015],"diamondChance":0.025,"diamondDrop":1,)"
            R"("distanOverByMissing":300.0,"endlessInitScoreRatio":0.9,)"
            R"("endlessSpeedTable":[1.0,1.05,1.1,1.15,1.5,1.7,1.8,0.015],"expDeductPerLevel":0.05,)"
            R"("fanpageLink":"https://page.test","favoriteCountToShowRatePopup":3,"firstLoginDiamonds":100,)"
            R"("firstNoteSpeed_dcrease":2.6,"firstSongs":["twinkle","JingleBells","cannonind2","beauti","alway",)"
            R"("auldlangsyne","riverflowsinyou"],"freeSongHours":2,"freeSongId":"christmas",)"
            R"("google_project_id":"g1","idsongfirst":1,"inGameAchievementOverride":0,"indexNativeAds":[20,7],)"
            R"("interstitialIntervals":[60.0,75.0,90.0],"interstitialPolicy":-1,"levelConfigOverride":-1,)"
            R"("listRegionQuellin":["US","GB","IT","FR","ES","DE"],"lives_exchange_prices":[100,200,450,800],)"
            R"("lives_exchange_values":[5,10,25,60],)"
            R"("localizationURL":"https://cdn.test/tilefall2/tf201/ConfigGeneral/Localization_Dec2.csv",)"
            R"("localizeConfig":["English#English","Indonesian#Indonesian","Portuguese#Portugeese",)"
            R"("Spanish#Spanish","Japanese#Japanese","French#French","Vietnamese#Vietnamese","Korean#Korean",)"
            R"("Russian#Russian","Arabic#Arabic","German#Germany","Italian#Italian","Turkish#Turkish"],)"
            R"("maxBattleLevel":4,"maxDiamondPerGame":2,"maxLifeGuestUser":20,"maxLifeLinkedUser":30,)"
            R"("maxRectTouch":0.7,"maxSpeedOverlapRect":4.8,"nLevelUpPremiumSongs":3,"nLevelUpPremiumTries":1,)"
            R"("nativead_ids":["n1","n2"],"notificationTime":1800,"offlineModeNotificationTime":2200,)"
            R"("onlineSongBaseSpeeds":[3.0,3.555556,4.173913,4.537815,5.111111,6.333333,6.666667],"parseVersion":1,)"
            R"("pecentRewardOnline":1.0,"ratingCondition":6,"receivedExpForCrown":0.06,"receivedExpForStar":0.02,)"
            R"("rubyForOnline":2,"scoreToDropDiamond":400,"secondsPerLife":300,"sessionTime":30,)"
            R"("socialEventVersion":1,"songConfigOverride":-1,"songLeaderboardScoreRequired":0,)"
            R"("songLeaderboardStarsRequired":1,"songLeaderboardSyncIntervalMinutes":60,"speedToDropDiamond":2.2,)"
            R"("startSpeedToOverlap":2.0,)"
            R"("storeDataURL":"https://cdn.test/tilefall2/tf201/ConfigGeneral/Songdata_Sep3.csv",)"
            R"("timeSyncData":60.0,"touchCount":4,"updatePrompt":"none","useInstallAttribution":true,)"
            R"("videoAdsReward":50})");

  GameConfigModel back;
  std::string error;
  // Stops the test on failure, since comparing a record that was not read would say nothing.
  ASSERT_EQ(JsonText<GameConfigModel>::Read(text, back, error), JsonReadResult::Ok) << error;
  // The record is compared through its text: writing what was read must give the same bytes.
  EXPECT_EQ(JsonText<GameConfigModel>::Write(back), text);

  // A float that JSON cannot hold is stored as 0.
  config.diamondChance = std::numeric_limits<float>::infinity();
  // The rule holds inside lists too: the NaN becomes 0.0 and keeps its place, so later entries do
  // not shift.
  config.defaultSpeedTable = {0.1f, std::numeric_limits<float>::quiet_NaN()};
  const auto j = nlohmann::json::parse(JsonText<GameConfigModel>::Write(config));
  // Looking for "0.0" and not "0" checks that the replacement stays a floating-point number.
  EXPECT_EQ(j["diamondChance"].dump(), "0.0");
  EXPECT_EQ(j["defaultSpeedTable"].dump(), "[0.1,0.0]");
}

TEST_F(RecordJsonGoldenTest, VersionsAndLaunchCounterTextsArePinned) {
  // The values follow member order and all differ, so two swapped keys would show. The first, 1,
  // lands in "config" and -2 in "store", whereas the text is sorted by key. The last value is the
  // largest 32-bit integer.
  const GameVersionModel versions{1, -2, 3, 4, 2147483647};
  const std::string text = JsonText<GameVersionModel>::Write(versions);
  EXPECT_EQ(text, R"({"achievement":3,"config":1,"configLevel":2147483647,"localization":4,"store":-2})");
  GameVersionModel back;
  std::string error;
  ASSERT_EQ(JsonText<GameVersionModel>::Read(text, back, error), JsonReadResult::Ok);
  EXPECT_EQ(JsonText<GameVersionModel>::Write(back), text);

  EXPECT_EQ(JsonText<GameDataModel>::Write(GameDataModel{-3}), R"({"numStart":-3})");
}

TEST_F(RecordJsonGoldenTest, SongTextIsPinnedInBothKeyOrders) {
  const SongDataModel song = FullSong();
  // nlohmann::json sorts its keys, whatever order the conversion adds them in.
  const nlohmann::json sorted = song;
  EXPECT_EQ(sorted.dump(),
            R"({"ID":7,"LvToUnlock":5,"author":"A\\B","battleSpeedFactor":1.25,"isZuzevUveza":1,"maxBPM":0.1,)"
            "\"name\":\"Caf\xc3\xa9 \\\"Noir\\\"\","
            R"("pricePrimary":30,"songURL":"https://cdn.test/s.mp3","speedModifier":-1.5,)"
            R"("speedPerStar":[1.1,1.3,1.7],"starsToUnlock":3,"storeID":"noir","ticksPerTile":480,"type":1,"version":2})");
  // ordered_json keeps the order of insertion, so moving a member within the mapping changes this
  // text but not the sorted one.
  const nlohmann::ordered_json ordered = song;
  EXPECT_EQ(ordered.dump(),
            R"({"ID":7,)"
            "\"name\":\"Caf\xc3\xa9 \\\"Noir\\\"\","
            R"("author":"A\\B","songURL":"https://cdn.test/s.mp3","storeID":"noir","version":2,)"
            R"("pricePrimary":30,"starsToUnlock":3,"LvToUnlock":5,"maxBPM":0.1,"ticksPerTile":480,)"
            R"("speedModifier":-1.5,"battleSpeedFactor":1.25,"speedPerStar":[1.1,1.3,1.7],"type":1,"isZuzevUveza":1})");
  // Reads from the JSON value, not from its dumped text, and needs every member to be equal,
  // floats included.
  EXPECT_EQ(sorted.get<SongDataModel>(), song);

  // Floats JSON cannot hold are written as null; an absent list is null too.
  SongDataModel odd = song;
  // Unlike the configuration text, where infinity becomes 0.0, a song keeps the non-finite number
  // in the JSON value and the library dumps it as null.
  odd.maxBPM = std::numeric_limits<float>::infinity();
  odd.speedPerStar = std::vector<float>{std::numeric_limits<float>::quiet_NaN(), 2.0f};
  EXPECT_EQ(nlohmann::json(odd)["maxBPM"].dump(), "null");
  // Only the bad element turns into null; the list keeps its length.
  EXPECT_EQ(nlohmann::json(odd)["speedPerStar"].dump(), "[null,2.0]");
  // An absent list still has its key, so readers have to accept null there.
  odd.speedPerStar.reset();
  EXPECT_EQ(nlohmann::json(odd)["speedPerStar"].dump(), "null");
}

TEST_F(RecordJsonGoldenTest, SongReadingKeepsTheCatalogueRules) {
  // Integers only from integer numbers, floats only when they fit, a list only when every element fits.
  const auto song = nlohmann::json::parse(R"({"ID":3.0,"version":-4,"type":2,"maxBPM":-1e39,"speedModifier":1e38,)"
                                          R"("speedPerStar":[1,2.5],"isZuzevUveza":true,"name":5})")
                        .get<SongDataModel>();
  // 3.0 is a floating-point number in JSON even though it is whole, so it is not taken and ID
  // stays 0. A value that does not fit leaves its member at the default and does not fail the
  // whole record.
  EXPECT_EQ(song.ID, 0);
  EXPECT_EQ(song.version, -4);
  EXPECT_EQ(song.type, SongItemType::New);
  // -1e39 lies outside the float range and gives 0, not negative infinity; 1e38 still fits.
  EXPECT_EQ(song.maxBPM, 0.0f);
  EXPECT_EQ(song.speedModifier, 1e38f);
  // The integer 1 is accepted as a float; the strictness about number kinds applies to integer
  // members only.
  EXPECT_EQ(song.speedPerStar, (std::vector<float>{1.0f, 2.5f}));
  // A boolean is not an integer number, so true does not become 1.
  EXPECT_EQ(song.isZuzevUveza, 0);
  EXPECT_EQ(song.name, "");
  // Reading starts from a new song: what the record held before is not kept.
  SongDataModel reused = FullSong();
  // get_to writes into the existing object, which makes the reset visible: the old storeID "noir"
  // and the three speeds must be gone.
  nlohmann::json::parse(R"({"ID":9})").get_to(reused);
  EXPECT_EQ(reused.ID, 9);
  EXPECT_EQ(reused.storeID, "");
  EXPECT_FALSE(reused.speedPerStar.has_value());
}

TEST_F(RecordJsonGoldenTest, CatalogueTextIsPinnedWithSharedAndEmptyEntries) {
  StoreDataModel store;
  store.version = 12;
  auto song = std::make_shared<SongDataModel>();
  song->ID = 1;
  song->storeID = "a";
  // The same song pointer goes into two lists, and the null entry stands for a song that is
  // absent.
  store.listAllSongs = {song, nullptr};
  store.listHotSongs = {song};
  store.listPremiumSongs = {nullptr};
  // Apart from ID and storeID, this is the text of a default song. It is used for both lists
  // below, because a shared song is written out in full each time and not as a reference.
  const std::string songText =
      R"({"ID":1,"LvToUnlock":0,"author":"","battleSpeedFactor":1.0,"isZuzevUveza":0,"maxBPM":0.0,"name":"",)"
      R"("pricePrimary":0,"songURL":"","speedModifier":0.0,"speedPerStar":null,"starsToUnlock":0,"storeID":"a",)"
      R"("ticksPerTile":0,"type":0,"version":0})";
  // A null entry is written as null and keeps its position, and an empty list is written as []
  // instead of being left out.
  EXPECT_EQ(nlohmann::json(store).dump(), R"({"listAllSongs":[)" + songText + R"(,null],"listHotSongs":[)" + songText +
                                              R"(],"listNewSongs":[],"listNormalSongs":[],"listPremiumSongs":[null],)"
                                              R"("version":12})");
  const std::string ordered = nlohmann::ordered_json(store).dump();
  // The 31 characters run up to the brace that opens the first song, which shows that version now
  // leads; in the sorted text it comes last.
  EXPECT_EQ(ordered.substr(0, 31), R"({"version":12,"listAllSongs":[{)");
  // Here name follows ID directly, where the sorted text has LvToUnlock, so the insertion order
  // reaches the nested songs too.
  EXPECT_NE(ordered.find(R"(],"listHotSongs":[{"ID":1,"name":"",)"), std::string::npos);
  // The closing brace in the pattern pins listPremiumSongs as the last key.
  EXPECT_NE(ordered.find(R"(,"listNewSongs":[],"listNormalSongs":[],"listPremiumSongs":[null]})"), std::string::npos);
}

}  // namespace
}  // namespace tilefall
