// The analytics facade. Sections: Sending (to both services), Buckets (the
// events' labels), Events of the game's flows, Events no flow sends yet.
#include "services/analytics/analytics_helper.h"

#include <algorithm>

#include "platform/frame_time.h"
#include "services/analytics/engine_analytics.h"
#include "services/social/facebook_manager.h"
#include "services/social/social_sdk.h"
#include "core/unwired_seam.h"

namespace tilefall {
namespace {

// The capitalised words become part of event names and keys in LogFavorite, so changing them
// renames what is sent.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Compares whole strings, case included.
bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The label of the first rung whose limit the amount lies below; `top` above them all.
struct Rung {
  // Exclusive: an amount equal to the limit goes on to the next rung.
  int32_t below;
  const char* label;
};
// Rungs must be given in ascending order, since the first match wins. A negative amount lands on
// the first rung.
std::string Ladder(int32_t amount, std::initializer_list<Rung> rungs, const char* top) {
  for (const Rung& rung : rungs)
    if (amount < rung.below) return rung.label;
  return top;
}

}  // namespace

// --- Sending ---

bool AnalyticsHelper::SocialReady() const { return useFacebook && SocialSdk::Instance().IsInitialized(); }

// The two services are switched independently. When the social SDK is off or not yet initialised,
// its copy of the event is skipped and not kept for later.
void AnalyticsHelper::LogEvent(const std::string& eventName) {
  if (SocialReady()) SocialSdk::Instance().LogAppEvent(eventName);
  if (useEngineAnalytics) EngineAnalytics::Instance().CustomEvent(eventName);
}

// Sends whatever the shared `parameters` member holds, so it must be filled first, as SendWith
// does. The social call also passes a value of 1.
void AnalyticsHelper::LogEventWithParams(const std::string& eventName) {
  if (SocialReady()) SocialSdk::Instance().LogAppEvent(eventName, 1.0f, parameters);
  if (useEngineAnalytics) EngineAnalytics::Instance().CustomEvent(eventName, parameters);
}

// The usual way to send an event with parameters. The entries stay in `parameters` after the call,
// until the next sender clears them.
void AnalyticsHelper::SendWith(const std::string& eventName,
                               std::initializer_list<AnalyticsParameters::Entry> entries) {
  // Without this, keys left by the previous event would go out with this one.
  parameters.Clear();
  for (const auto& [key, value] : entries) parameters.Add(key, value);
  LogEventWithParams(eventName);
}

// --- Buckets ---

std::string AnalyticsHelper::PaidForPremiumBucket(int32_t amount) {
  // Zero is kept apart from small sums, which the first rung would otherwise take in. From there
  // 99 gives "<100", 100 gives "100-200" and 800 gives "800+".
  if (amount == 0) return "0";
  return Ladder(amount,
                {{100, "<100"}, {200, "100-200"}, {300, "200-300"}, {400, "300-400"}, {500, "400-500"},
                 {600, "500-600"}, {700, "600-700"}, {800, "700-700"}},  // the dashboards key on "700-700" as it stands
                "800+");
}

// The steps widen after the start: 20, then 50, then 50 apiece. So 49 gives "20-50", 50 gives
// "50-100" and 350 gives "350+".
std::string AnalyticsHelper::PaidForLivesBucket(int32_t amount) {
  if (amount == 0) return "0";
  return Ladder(amount,
                {{20, "<20"}, {50, "20-50"}, {100, "50-100"}, {150, "100-150"}, {200, "150-200"}, {250, "200-250"},
                 {300, "250-300"}, {350, "300-350"}},
                "350+");
}

// Steps of ten, with a label of its own for nothing paid: 9 gives "<10", 10 gives "10-20" and 80
// gives "80+".
std::string AnalyticsHelper::PaidForContinueBucket(int32_t amount) {
  if (amount == 0) return "0";
  return Ladder(amount,
                {{10, "<10"}, {20, "10-20"}, {30, "20-30"}, {40, "30-40"}, {50, "40-50"}, {60, "50-60"},
                 {70, "60-70"}, {80, "70-80"}},
                "80+");
}

// Has no separate label for zero, unlike the paid buckets: a balance of 0 reads "0-20", and 400
// reads "400+".
std::string AnalyticsHelper::DiamondsBucket(int32_t amount) {
  return Ladder(amount,
                {{20, "0-20"}, {50, "20-50"}, {100, "50-100"}, {150, "100-150"}, {200, "150-200"}, {250, "200-250"},
                 {300, "250-300"}, {350, "300-350"}, {400, "350-400"}},
                "400+");
}

// Upper limits from 100 on are inclusive here, unlike in Ladder: 100 gives "50-100" and 101 gives
// "100-200". That is why the comparisons are written out.
std::string AnalyticsHelper::BattleScoreBucket(int32_t score) {
  if (score == 0) return "0";
  // Negative scores end up here too, as only an exact 0 is taken out above.
  if (score < 50) return "<50";
  if (score <= 100) return "50-100";
  if (score <= 200) return "100-200";
  if (score <= 500) return "200-500";
  if (score <= 1000) return "500-1000";
  if (score <= 2000) return "1000-2000";
  // Tested before the last range, so what falls through is 2001 to 3000; 3000 itself still reads
  // "2000-3000".
  if (score > 3000) return "3000+";
  return "2000-3000";
}

// Crowns outrank stars: 2 crowns with 3 stars gives "2 crown". The noun stays singular for any
// number, and no stars at all gives "<1 star".
std::string AnalyticsHelper::SongResult(int32_t stars, int32_t crowns) {
  if (crowns > 0) return std::to_string(crowns) + " crown";
  if (stars <= 0) return "<1 star";
  return std::to_string(stars) + " star";
}

// The holder is a function-local static, built on the first call, so code that wires a seam and
// the events that read it must both come through here.
AnalyticsHelper::Seams& AnalyticsHelper::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

std::string AnalyticsHelper::GetSingleMode() const {
  const auto& isEndless = GetSeams().isEndless;
  // The check comes first and short-circuits, so an unwired seam is not called and the mode falls
  // back to "Normal".
  return SeamWired(isEndless, "AnalyticsHelper::Seams::isEndless") && isEndless() ? "Endless" : "Normal";
}

// --- Events of the game's flows ---

void AnalyticsHelper::LogGameLaunch(int32_t times) { SendWith("Game Launch", {{"times", times}}); }

// Bypasses SendWith because the services get different events: the social one the real scene name
// under its standard content-view event, the engine one a filtered name under "Open Scene".
void AnalyticsHelper::LogOpenScene(const std::string& sceneName, bool userAction) {
  // This scene counts only when the player opened it; otherwise neither service hears of it.
  if (sceneName == "Music_" && !userAction) return;
  if (SocialReady()) {
    parameters.Clear();
    parameters.Add("Scene name", sceneName);
    SocialSdk::Instance().LogAppEvent("fb_mobile_content_view", 1.0f, parameters);
  }
  // The exclusion list is checked first, so a scene on both lists is not sent to engine analytics.
  // The social event above ignores both lists.
  if (useEngineAnalytics && !Contains(scenesNotToLog, sceneName)) {
    // Cleared again, since the social branch may have just filled the same member.
    parameters.Clear();
    // Scenes outside scenesToLog are still counted, but merged under the one name "Others".
    parameters.Add("Scene name", Contains(scenesToLog, sceneName) ? sceneName : std::string("Others"));
    EngineAnalytics::Instance().CustomEvent("Open Scene", parameters);
  }
}

void AnalyticsHelper::LogClickItem(const std::string& itemID) { SendWith("Click", {{"item", itemID}}); }

// The state goes into both the event name and the key: marking a song sends "Song Favorite True"
// with the key "Song name True".
void AnalyticsHelper::LogFavorite(const std::string& songName, bool active) {
  SendWith(std::string("Song Favorite ") + TrueFalse(active), {{std::string("Song name ") + TrueFalse(active), songName}});
}

void AnalyticsHelper::LogClaimDailyReward(const std::string& index) { SendWith("Daily reward", {{"Day", index}}); }

// Sends one fixed event name with the level as a parameter, while the longer overload puts the
// level into the name.
void AnalyticsHelper::LogLevelUp(int32_t level, int32_t plays, int32_t days) {
  SendWith("Level_Up", {{"level", level}, {"plays", plays}, {"days", days}});
}

// Each level gets an event name of its own, such as "Level Up - 12". Play and battle counts go out
// exact, while the paid amounts and the diamond balance go out as bucket labels.
void AnalyticsHelper::LogLevelUp(int32_t level, int32_t plays, int32_t days, int32_t normalSongs,
                                 int32_t premiumSongs, int32_t normalBattles, int32_t friendBattles,
                                 int32_t paidForPremium, int32_t paidForLives, int32_t paidForContinue) {
  const auto& currentDiamond = GetSeams().currentDiamond;
  // Without a wired balance the amount is 0, which is reported as "0-20" and cannot be told from a
  // truly empty purse.
  const int32_t diamonds = SeamWired(currentDiamond, "AnalyticsHelper::Seams::currentDiamond") ? currentDiamond() : 0;
  SendWith("Level Up - " + std::to_string(level), {{"level", level},
                                                   {"plays", plays},
                                                   {"days", days},
                                                   {"plays_normal", normalSongs},
                                                   {"plays_premium", premiumSongs},
                                                   {"battles_normal", normalBattles},
                                                   {"battles_friend", friendBattles},
                                                   {"paid_for_premium", PaidForPremiumBucket(paidForPremium)},
                                                   {"paid_for_lives", PaidForLivesBucket(paidForLives)},
                                                   {"paid_for_continue", PaidForContinueBucket(paidForContinue)},
                                                   {"diamonds", DiamondsBucket(diamonds)}});
}

// The price alone picks the event: above 0 is premium, while 0 or less is an ordinary song.
// LogSongEnd uses the same test, so a start and its end match when given the same price.
void AnalyticsHelper::LogSongStart(const std::string& songName, int32_t pricePrimary) {
  SendWith(pricePrimary > 0 ? "Premium Song Start" : "Song start", {{"Song_name", songName}, {"mode", GetSingleMode()}});
}

void AnalyticsHelper::LogGameStarted() { LogEvent("game started"); }

// Stars and crowns are folded into one text by SongResult, so the star count is not sent when
// there are crowns.
void AnalyticsHelper::LogSongEnd(const std::string& songName, int32_t pricePrimary, int32_t stars, int32_t crowns) {
  SendWith(pricePrimary > 0 ? "Premium Song End" : "Song end",
           {{"Song_name", songName}, {"result", SongResult(stars, crowns)}, {"mode", GetSingleMode()}});
}

void AnalyticsHelper::LogBuyInGameItem(const std::string& itemType, int32_t quantity, int32_t price) {
  SendWith("Buy Ingame Item", {{"Item Type", itemType}, {"Quantity", quantity}, {"Price", price}});
}

void AnalyticsHelper::LogPremiumSongPurchased(const std::string& songName, const std::string& place) {
  SendWith("Premium song purchase", {{"song_name", songName}, {"place", place}});
}

void AnalyticsHelper::LogBuyPremiumSongClicked(const std::string& place) {
  SendWith("Buy Premium Song Clicked", {{"place", place}});
}

void AnalyticsHelper::LogSinglePlayClicked(const std::string& place) {
  SendWith("Single Play Clicked", {{"place", place}});
}

void AnalyticsHelper::LogRewardVideoButtonShown(const std::string& place, const std::string& text) {
  SendWith("Reward Video Button Shown", {{"place", place}, {"text", text}});
}

void AnalyticsHelper::LogRewardVideoButtonClicked(const std::string& place, const std::string& text) {
  SendWith("Reward Video Button Clicked", {{"place", place}, {"text", text}});
}

void AnalyticsHelper::LogRewardVideoWatched(const std::string& provider) {
  SendWith("Reward Video Watched", {{"provider", provider}});
}

void AnalyticsHelper::LogRewardVideoFailed(const std::string& reason) {
  SendWith("Reward Video Failed", {{"reason", reason}});
}

// Goes out without parameters and leaves the shared `parameters` member as it was.
void AnalyticsHelper::LogFullscreenAdTriggered() { LogEvent("Fullscreen Ad Triggered"); }

void AnalyticsHelper::LogFullscreenAdShown(const std::string& provider) {
  SendWith("Fullscreen Ad Shown", {{"provider", provider}});
}

// Place and text are read from FacebookManager at the moment of the call, so they must be set
// before it.
void AnalyticsHelper::LogFBLogin() {
  const FacebookManager& social = FacebookManager::Instance();
  SendWith("FB login", {{"Place", social.loginPlace}, {"TextChoice", social.incentiveTextChoice}});
}

// Reads the same two fields as LogFBLogin; if they change between the two calls, the events no
// longer agree.
void AnalyticsHelper::LogFacebookLoggedIn() {
  const FacebookManager& social = FacebookManager::Instance();
  SendWith("FB logged in", {{"Place", social.loginPlace}, {"TextChoice", social.incentiveTextChoice}});
}

// The caller's event name is sent unchanged, so each test appears as its own event.
void AnalyticsHelper::LogABTest(const std::string& eventName, const std::string& option) {
  SendWith(eventName, {{"option", option}});
}

void AnalyticsHelper::LogSurvey(const std::string& survey) { SendWith("SURVEY EVENT", {{"SURVEY EVENT", survey}}); }

void AnalyticsHelper::LogSubmitRating(int32_t rating) { SendWith("Submit Rating", {{"rating", rating}}); }

void AnalyticsHelper::LogGotoStoreRating(int32_t rating) { SendWith("Goto Store Rating", {{"rating", rating}}); }

// --- Events no flow sends yet ---

void AnalyticsHelper::LogLevelStarted(const std::string& levelName) {
  SendWith("Start Level", {{"Song name", levelName}});
}

void AnalyticsHelper::LogLevelFinished(const std::string& levelName, int32_t score, int32_t numStar, int32_t crown) {
  SendWith("Level Finished", {{"stars", numStar}, {"crowns", crown}});
}

void AnalyticsHelper::LogClaimAchievement(const std::string& achievementID) {
  SendWith("Claimed", {{"achievement", achievementID}});
}

void AnalyticsHelper::LogUnlockAchievement(const std::string& achievementID) {
  SendWith("Unlocked", {{"achievement", achievementID}});
}

void AnalyticsHelper::LogClaimedAchievement(const std::string& achievementName) {
  SendWith("Achievement claimed", {{"Name of the achievement", achievementName}});
}

void AnalyticsHelper::LogClamiableAchievement(const std::string& achievementName) {
  SendWith("Achievement claimable", {{"Name of the achievement", achievementName}});
}

void AnalyticsHelper::LogOnBoarding(const std::string& param) { SendWith("OnBoarding", {{"OnBoarding", param}}); }

void AnalyticsHelper::LogOnlineSongStart(const std::string& s) {
  SendWith("Online Song Start", {{"MP Song Start", s}});
}

// Reports how many levels the player still lacks for the song: unlock level 12 at user level 9
// gives 3, and at level 15 gives 0.
void AnalyticsHelper::LogBattlePlayerInfo(int32_t userLevel, int32_t songId) {
  const auto& songLevelToUnlock = GetSeams().songLevelToUnlock;
  const std::optional<int32_t> levelToUnlock =
      SeamWired(songLevelToUnlock, "AnalyticsHelper::Seams::songLevelToUnlock") ? songLevelToUnlock(songId) : std::nullopt;
  // An unwired seam or a song without an unlock level sends nothing, rather than a misleading 0.
  if (!levelToUnlock) return;
  // In 64 bits: a far-off level must not wrap around.
  const int64_t range = std::max<int64_t>(0, int64_t{*levelToUnlock} - int64_t{userLevel});
  // Capped before the cast, because the 64-bit difference can exceed what the int32 parameter
  // holds, for instance with a negative user level.
  SendWith("MP Room Range Song", {{"MP Room Range Song", static_cast<int32_t>(std::min<int64_t>(range, INT32_MAX))}});
}

// The bucket is joined to the name without a space: a score of 150 sends "MP Player Score
// Range100-200". If the song seam is unwired the event still goes out, with an empty song name.
void AnalyticsHelper::LogBattlePointRange(int32_t score) {
  SendWith("MP Player Score Range" + BattleScoreBucket(score),
           {{"Song", SeamWired(GetSeams().currentSongName, "AnalyticsHelper::Seams::currentSongName")
                         ? GetSeams().currentSongName()
                         : std::string()}});
}

void AnalyticsHelper::LogLeaderboardOpen(const std::string& place) { SendWith("Leaderboard Open", {{"Place", place}}); }

// The text comes from FacebookManager, but the place is the argument and not the manager's
// loginPlace.
void AnalyticsHelper::LogFacebookTextShown(const std::string& place) {
  SendWith("Facebook Slide Text Shown", {{"Text", FacebookManager::Instance().incentiveTextChoice}, {"Place", place}});
}

void AnalyticsHelper::LogDeviceInfo(int32_t nativeAudioSampleRate) {
  SendWith("Device Info", {{"native_audio_sample_rate", nativeAudioSampleRate}});
}

void AnalyticsHelper::LogLocalPNCount(int32_t count, int32_t id) {
  SendWith("Local Notification Count", {{"count", count}, {"id", id}});
}

void AnalyticsHelper::LogLocalPNClicked(int32_t id) { SendWith("Local Notification Clicked", {{"id", id}}); }

void AnalyticsHelper::LogCrossPromotionClicked(const std::string& trackingCode) {
  SendWith("Coss Promotion Item Clicked", {{"item", trackingCode}});
}

void AnalyticsHelper::LogSongLeaderboardLoadFailed(const std::string& type, const std::string& reason) {
  SendWith("Song Leaderboard Load Failed", {{"type", type}, {"reason", reason}});
}

// Sends nothing to either service; it only stores the current real time, in seconds since
// start-up, as a float.
void AnalyticsHelper::LogTimeBeginBattle() {
  mPTimeBeginBattle = static_cast<float>(platform::Time::realtimeSinceStartup());
}

}  // namespace tilefall
