// JSON mappings of the configuration, content versions and launch counter.
#include <nlohmann/json.hpp>

#include "core/config/game_config_model.h"
#include "core/config/game_data_model.h"
#include "core/config/game_version_model.h"
#include "core/json/json_member_writer.h"
#include "core/json/json_record_text_impl.h"

namespace tilefall {

// Every stored member of GameConfigModel, in declaration order.
// clang-format off
#define TILEFALL_GAME_CONFIG_FIELDS(X)                                                                            \
  X(localizeConfig) X(crossPromotionStore) X(ConfigUserLevel_Link) X(FirstExpForStar) X(receivedExpForStar)       \
  X(FirstExpForCrown) X(receivedExpForCrown) X(expDeductPerLevel) X(MaxexpDeductPerLevel) X(adsProviders)         \
  X(listRegionQuellin) X(ENABLE_PROTOBUG_MODE) X(diamondDrop) X(touchCount) X(configVersion) X(idsongfirst)       \
  X(TIME_DISCONNECT_ALLOW) X(ONLINE_URL_SERVER) X(CHECK_GEO_IP_URL) X(maxLifeLinkedUser) X(maxLifeGuestUser)      \
  X(secondsPerLife) X(sessionTime) X(rubyForOnline) X(pecentRewardOnline) X(google_project_id)                   \
  X(PARSE_SERVER_URL) X(PARSE_APPLICATION_ID) X(PARSE_DOT_NET_KEY) X(parseVersion) X(indexNativeAds)              \
  X(nativead_ids) X(videoAdsReward) X(firstLoginDiamonds) X(lives_exchange_values) X(lives_exchange_prices)       \
  X(firstNoteSpeed_dcrease) X(interstitialIntervals) X(storeDataURL) X(achievementPropertiesURL)                  \
  X(achievementURL) X(localizationURL) X(fanpageLink) X(maxDiamondPerGame) X(diamondChance) X(continuePrices)     \
  X(continueCountDown) X(scoreToDropDiamond) X(speedToDropDiamond) X(TIME_SYNC_LIMIT) X(dailyrewardLives)         \
  X(dailyrewardDiamonds) X(defaultSpeedTable) X(endlessSpeedTable) X(ratingCondition) X(maxRectTouch)             \
  X(maxSpeedOverlapRect) X(startSpeedToOverlap) X(distanOverByMissing) X(timeSyncData) X(PT2_GAME_DEFAULT_SPEED)  \
  X(dailyBattlesForReward) X(dailyBattleRewardAmount) X(adjustBattleSpeed) X(maxBattleLevel)                      \
  X(adjustBattleSpeeds) X(onlineSongBaseSpeeds) X(battleExpFactors) X(cheatEnabled) X(allowEveryoneToInvite)      \
  X(battleWaitTime) X(nLevelUpPremiumTries) X(nLevelUpPremiumSongs) X(battlesPremiumSongs) X(socialEventVersion)  \
  X(useInstallAttribution) X(songConfigOverride) X(levelConfigOverride) X(inGameAchievementOverride)              \
  X(interstitialPolicy) X(day0NotificationOverride) X(crownsToUnlockPremium) X(updatePrompt) X(freeSongHours)     \
  X(notificationTime) X(freeSongId) X(endlessInitScoreRatio) X(offlineModeNotificationTime)                       \
  X(songLeaderboardSyncIntervalMinutes) X(songLeaderboardStarsRequired) X(songLeaderboardScoreRequired)           \
  X(favoriteCountToShowRatePopup) X(firstSongs)
// clang-format on

// Every stored member of GameVersionModel and of GameDataModel.
#define TILEFALL_GAME_VERSION_FIELDS(X) X(config) X(store) X(achievement) X(localization) X(configLevel)
// X stands for a macro handed in by whoever expands the list, and it is applied once to each name.
// The list holds names only: types and defaults stay in the class, so int32_t numStart = 0 appears
// here as plain X(numStart). A counter added to GameDataModel has to be added here too; left out,
// it is not written to the file, and reading leaves it at the value the record already had.
#define TILEFALL_GAME_DATA_FIELDS(X) X(numStart)

// Each record hands its field list to the same mapping macro, with default JsonMemberRules for all
// three. The JSON name is the field's own spelling, odd ones included: pecentRewardOnline is
// stored as "pecentRewardOnline". Respelling it would make files written earlier lose that value,
// because a member the reader does not find keeps what the record held, here 1.0f. The defaulted
// operator== compares all members of the class, so a field absent from the list can make a saved
// and reloaded record differ from the original.
TILEFALL_JSON_MEMBERS(GameConfigModel, TILEFALL_GAME_CONFIG_FIELDS, JsonMemberRules{})
TILEFALL_JSON_MEMBERS(GameVersionModel, TILEFALL_GAME_VERSION_FIELDS, JsonMemberRules{})
TILEFALL_JSON_MEMBERS(GameDataModel, TILEFALL_GAME_DATA_FIELDS, JsonMemberRules{})

TILEFALL_JSON_TEXT(GameConfigModel)
TILEFALL_JSON_TEXT(GameVersionModel)
TILEFALL_JSON_TEXT(GameDataModel)

}  // namespace tilefall
