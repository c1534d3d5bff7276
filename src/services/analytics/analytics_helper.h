#pragma once
// The one facade through which the game reports what players do. Each operation
// builds one named event, with its parameters in a fixed order, and sends it to
// the engine's analytics service (engine_analytics.h) and, once the social SDK is
// initialised, to the social network's app-event log. Event names and parameter
// keys are the dashboards' contract: they are kept exactly, odd wording included.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/debug.h"
#include "platform/seams.h"
#include "platform/singleton.h"
#include "services/analytics/analytics_parameters.h"

namespace tilefall {

class AnalyticsHelper : public platform::SingletonMono<AnalyticsHelper> {
 public:
  bool useFacebook = true;        // send to the social network's app-event log
  bool useEngineAnalytics = true; // send to the engine's analytics service

  // The one parameter map shared by all events, refilled by each event.
  static inline AnalyticsParameters parameters;

  static inline const std::vector<std::string> scenesToLog = {"Music_", "Shop", "SongList Normal",
                                                              "SongList Premium"};
  static inline const std::vector<std::string> scenesNotToLog = {"SongList"};

  float mPTimeBeginBattle = 0;  // real time since start-up when the last battle began

  // Sending primitives.
  void LogEvent(const std::string& eventName);
  void LogEventWithParams(const std::string& eventName);

  // Events sent by the game's flows.
  void LogGameLaunch(int32_t times);
  void LogOpenScene(const std::string& sceneName, bool userAction);
  void LogClickItem(const std::string& itemID);
  void LogFavorite(const std::string& songName, bool active);
  void LogClaimDailyReward(const std::string& index);
  void LogLevelUp(int32_t level, int32_t plays, int32_t days);
  void LogLevelUp(int32_t level, int32_t plays, int32_t days, int32_t normalSongs, int32_t premiumSongs,
                  int32_t normalBattles, int32_t friendBattles, int32_t paidForPremium, int32_t paidForLives,
                  int32_t paidForContinue);
  // A song record is any object (or pointer to one) with `name` and `pricePrimary`.
  template <typename Song>
  void LogSongStart(const Song& song) {
    if (!Present(song)) return Debug::LogError("Analytics: song start reported without a song");
    LogSongStart(SongName(song), SongPrice(song));
  }
  void LogSongStart(const std::string& songName, int32_t pricePrimary);
  void LogGameStarted();
  template <typename Song>
  void LogSongEnd(const Song& song, int32_t stars, int32_t crowns) {
    if (!Present(song)) return Debug::LogError("Analytics: song end reported without a song");
    LogSongEnd(SongName(song), SongPrice(song), stars, crowns);
  }
  void LogSongEnd(const std::string& songName, int32_t pricePrimary, int32_t stars, int32_t crowns);
  void LogBuyInGameItem(const std::string& itemType, int32_t quantity, int32_t price);
  void LogPremiumSongPurchased(const std::string& songName, const std::string& place);
  void LogBuyPremiumSongClicked(const std::string& place);
  void LogSinglePlayClicked(const std::string& place);
  void LogRewardVideoButtonShown(const std::string& place, const std::string& text);
  void LogRewardVideoButtonClicked(const std::string& place, const std::string& text);
  void LogRewardVideoWatched(const std::string& provider);
  void LogRewardVideoFailed(const std::string& reason);
  void LogFullscreenAdTriggered();
  void LogFullscreenAdShown(const std::string& provider);
  void LogFBLogin();
  void LogFacebookLoggedIn();
  void LogABTest(const std::string& eventName, const std::string& option);
  void LogSurvey(const std::string& survey);
  void LogSubmitRating(int32_t rating);
  void LogGotoStoreRating(int32_t rating);

  // Events no flow sends yet; they complete the facade.
  void LogLevelStarted(const std::string& levelName);
  void LogLevelFinished(const std::string& levelName, int32_t score, int32_t numStar, int32_t crown);
  void LogClaimAchievement(const std::string& achievementID);
  void LogUnlockAchievement(const std::string& achievementID);
  void LogClaimedAchievement(const std::string& achievementName);
  void LogClamiableAchievement(const std::string& achievementName);
  void LogOnBoarding(const std::string& param);
  void LogOnlineSongStart(const std::string& s);
  void LogBattlePlayerInfo(int32_t userLevel, int32_t songId);
  void LogBattlePointRange(int32_t score);
  void LogLeaderboardOpen(const std::string& place);
  void LogFacebookTextShown(const std::string& place);
  void LogDeviceInfo(int32_t nativeAudioSampleRate);
  void LogLocalPNCount(int32_t count, int32_t id);
  void LogLocalPNClicked(int32_t id);
  void LogCrossPromotionClicked(const std::string& trackingCode);
  void LogSongLeaderboardLoadFailed(const std::string& type, const std::string& reason);
  void LogTimeBeginBattle();

  // "Endless" when the current run is an endless run, else "Normal".
  std::string GetSingleMode() const;

  // Bucket labels of the level-up and battle-score events.
  static std::string PaidForPremiumBucket(int32_t amount);
  static std::string PaidForLivesBucket(int32_t amount);
  static std::string PaidForContinueBucket(int32_t amount);
  static std::string DiamondsBucket(int32_t amount);
  static std::string BattleScoreBucket(int32_t score);
  // "3 crown", "<1 star", "2 star".
  static std::string SongResult(int32_t stars, int32_t crowns);

  // Data owned by other managers. Filled by the composition root and tests; a
  // world reset empties them. Unset ones read as: not endless, 0 diamonds, no
  // current song name, song not in the store.
  struct Seams {
    std::function<bool()> isEndless;         // the current run is an endless run
    std::function<int32_t()> currentDiamond;  // the player's `CurrentDiamond`
    std::function<std::string()> currentSongName;
    // `LvToUnlock` of the catalogue song with that ID, none when it is not in the store.
    std::function<std::optional<int32_t>(int32_t songId)> songLevelToUnlock;
    TILEFALL_SEAMS(AnalyticsHelper, isEndless, currentDiamond, currentSongName, songLevelToUnlock)
  };
  static Seams& GetSeams();

 private:
  bool SocialReady() const;
  void SendWith(const std::string& eventName, std::initializer_list<AnalyticsParameters::Entry> entries);

  template <typename T>
  static bool Present(const T& song) {
    if constexpr (std::is_pointer_v<T> || requires { song.get(); })
      return song != nullptr;
    else
      return true;
  }
  template <typename T>
  static const auto& Deref(const T& song) {
    if constexpr (std::is_pointer_v<T> || requires { song.get(); })
      return *song;
    else
      return song;
  }
  template <typename T>
  static std::string SongName(const T& song) {
    const auto& name = Deref(song).name;
    if constexpr (requires { name.has_value(); })
      return name.value_or("");
    else
      return std::string(name);
  }
  template <typename T>
  static int32_t SongPrice(const T& song) {
    return static_cast<int32_t>(Deref(song).pricePrimary);
  }
};

}  // namespace tilefall
