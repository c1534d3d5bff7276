/*
 * Decides from the stored last claim and the device's local date whether today's reward is open
 * and at which step, and hands it out once. It also keeps one premium song free for a limited
 * time. The constructor loads everything from the preferences; LoadDailyReward sets the step and
 * UpdateRewards then looks up its amounts. A claim pays into ProfileHelper and stores the new
 * text, but the step moves on only when LoadDailyReward next runs. The free song goes through load
 * or reset, both of which need the store data.
 */
#include "profile/daily_reward_manager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "core/parse_number.h"
#include "core/saturating.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "profile/profile_helper.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {

using platform::PlayerPrefs;

constexpr int32_t kFirstPlausibleYear = 2016;  // a first launch stored before 2017 is a clock error

// The pieces are views into `text`, so the string passed in must outlive them. There is always at
// least one piece: an empty text gives one empty piece, and "a__b" gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

int32_t TableEntry(const std::vector<int32_t>& table, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0;
}

const GameConfigModel* Config() { return &GameManager::Instance().GameConfigs(); }

}  // namespace

// The free song can only be found if the store data is loaded by now; otherwise there is none
// until LoadFreeSongLimitedTime or ResetFreeSongLimitedTime runs again.
DailyRewardManager::DailyRewardManager() {
  LoadFirstLaunchTime();
  LoadDailyReward();
  LoadFreeSongLimitedTime();
}

void DailyRewardManager::LoadFirstLaunchTime() {
  const auto stored = CalendarDateTime::Parse(PlayerPrefs::GetString(FIRST_LAUNCH_TIME));
  if (stored && stored->year > kFirstPlausibleYear) {
    firstLaunchTime = *stored;
    return;
  }
  firstLaunchTime = CalendarDateTime::Now();
  PlayerPrefs::SetString(FIRST_LAUNCH_TIME, firstLaunchTime.ToText());
  PlayerPrefs::Save();
}

void DailyRewardManager::LoadDailyReward() {
  const std::string text = PlayerPrefs::GetString(KEY_DAILY_REWARD);
  const auto pieces = Split(text, '_');
  std::optional<CalendarDateTime> lastClaim;
  int32_t lastIndex = -1;  // -1: unreadable
  if (!text.empty() && pieces.size() == 2) {
    lastClaim = CalendarDateTime::Parse(pieces[0]);
    lastIndex = ParseNumber<int32_t>(pieces[1]).value_or(-1);
    // Only steps 0 to 6 count as readable; a negative number fails the check below in the same
    // way.
    if (lastIndex >= kStreakLength) lastIndex = -1;
  }
  const bool readable = lastClaim && lastIndex >= 0;
  if (!text.empty() && !readable)
    Debug::LogWarning("[Daily discount] Stored reward \"" + text + "\" is unreadable; the streak starts again");

  if (!readable) {
    claimable = true;
    dayIndex = 0;
  } else {
    // Calendar days, not 24-hour spans: a claim at 23:59 and a return at 00:01 are one day apart.
    const int64_t days = CalendarDateTime::Now().DayNumber() - lastClaim->DayNumber();
    if (days < 0) {
      Debug::Log("[Daily discount] Hack detected. Congratulation ;). Enjoy your gift.");
      claimable = true;
      dayIndex = 0;
    } else {
      claimable = days != 0;
      // One day after step 2 comes step 3, and after step 6 comes (6 + 1) % 7 = 0. A gap of two
      // days or more also gives 0.
      dayIndex = days == 1 ? (lastIndex + 1) % kStreakLength : 0;
    }
  }
  UpdateRewards();
}

void DailyRewardManager::UpdateRewards() {
  const GameConfigModel* config = Config();
  if (!config) return;
  diamondsToday = TableEntry(config->dailyrewardDiamonds, dayIndex);
  livesToday = TableEntry(config->dailyrewardLives, dayIndex);
  diamondsTomorrow = TableEntry(config->dailyrewardDiamonds, dayIndex + 1);
  livesTomorrow = TableEntry(config->dailyrewardLives, dayIndex + 1);
}

void DailyRewardManager::Reset() {
  PlayerPrefs::DeleteKey(KEY_DAILY_REWARD);
  PlayerPrefs::Save();
  LoadDailyReward();
}

void DailyRewardManager::CheckToday() {
  if (!claimable) return;
  // Zero may mean the tables were not filled when the rewards were last worked out, so they are
  // read again before the popup shows them.
  if (diamondsToday == 0) UpdateRewards();
  // One reward popup at a time, however often the home screen starts.
  if (platform::ScreenStackManager::Instance().IsOpen(GetSceneName(Scenes::Reward_))) return;
  SceneManager::Instance().OpenPopup(Scenes::Reward_);
}

void DailyRewardManager::CheckFirstReward() {
  // The flag starts false, so nothing happens until SetIsFirstTime(true). It is used up even when
  // there is nothing to claim.
  if (!firstTime) return;
  firstTime = false;
  CheckToday();
}

void DailyRewardManager::ClaimToday() { Claim(1); }
void DailyRewardManager::ClaimX2Today() { Claim(2); }

// The factor applies to diamonds only: with 50 diamonds and 2 lives, a factor of 2 gives 100
// diamonds and still 2 lives. The sums saturate, so a huge balance stops at the limit instead of
// wrapping.
void DailyRewardManager::Claim(int32_t diamondFactor) {
  if (!claimable) return;
  // Cleared before anything is given, so a second call gives nothing. SaveDailyReward below makes
  // this last, since a reload on the same day then counts zero days.
  claimable = false;
  ProfileHelper& profile = ProfileHelper::Instance();
  profile.SetCurrentDiamond(SaturatingAdd(profile.CurrentDiamond(), SaturatingMul(diamondsToday, diamondFactor)));
  profile.SetCurrentLife(SaturatingAdd(profile.CurrentLife(), livesToday));
  const std::string saved = SaveDailyReward();
  AnalyticsHelper::Instance().LogClaimDailyReward(saved);
}

std::string DailyRewardManager::SaveDailyReward() {
  const std::string text = CalendarDateTime::Now().ToText() + "_" + std::to_string(dayIndex);
  PlayerPrefs::SetString(KEY_DAILY_REWARD, text);
  PlayerPrefs::Save();
  return text;
}

// Worked out in 64 bits because the start may lie decades back, as its 1970 default does; the
// clamp keeps the narrowing cast in range.
int32_t DailyRewardManager::FreeSongSecondsRemaining() const {
  const int64_t elapsed = CalendarDateTime::Now().TotalSeconds() - freeSongStartTime.TotalSeconds();
  const int64_t remaining = static_cast<int64_t>(freeSongSeconds) - elapsed;
  return static_cast<int32_t>(std::clamp<int64_t>(remaining, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void DailyRewardManager::LoadFreeSongLimitedTime() {
  freeSongLimitedTime = nullptr;
  const auto store = GameManager::Instance().StoreData();
  const GameConfigModel* config = Config();
  if (!store || !config) {
    Debug::LogWarning("[Free song] Something went wrong");
    return;
  }
  const std::string text = PlayerPrefs::GetString(FREE_SONG_LIMITED_TIME);
  const auto pieces = Split(text, '_');
  if (text.empty() || pieces.size() < 2) {
    Debug::Log("[Free song] First free song");
    return;
  }
  // start "_" storeID "_" length; an identifier holding "_" keeps its middle pieces.
  const auto start = CalendarDateTime::Parse(pieces.front());
  std::optional<int32_t> storedLength;
  std::string storeID(pieces[1]);
  if (pieces.size() >= 3) {
    storedLength = ParseNumber<int32_t>(pieces.back());
    // Joins the pieces between the first two and the last: start, "my", "song", "3600" gives the
    // identifier "my_song" and the length 3600.
    for (size_t i = 2; i + 1 < pieces.size(); ++i) storeID += "_" + std::string(pieces[i]);
  }
  if (!start || (pieces.size() >= 3 && !storedLength)) {
    Debug::LogWarning("[Free song] Stored free song \"" + text + "\" is unreadable");
    Debug::Log("[Free song] First free song");
    return;
  }
  // A stored free song loads only on the calendar day it began, even with time left: one started
  // at 23:00 for two hours is not restored after midnight.
  if (start->Date() != CalendarDateTime::Now().Date()) {
    Debug::Log("[Free song] A new day has come with another free song");
    return;
  }
  int32_t length = config->freeSongHours * 3600;
  // The stored length wins over the configured one, so a changed configuration does not alter a
  // song already running.
  if (storedLength && *storedLength > 0) length = *storedLength;

  std::shared_ptr<SongDataModel> song;
  for (const auto& premium : store->listPremiumSongs)
    if (premium && premium->storeID == storeID) {
      song = premium;
      break;
    }
  if (!song) {
    Debug::LogWarning("[Free song] Song \"" + storeID + "\" is not a premium song");
    return;
  }
  if (const auto* bought = ProfileHelper::Instance().ListBoughtSongs();
      bought && std::find(bought->begin(), bought->end(), song->storeID) != bought->end()) {
    Debug::Log("[Free song] Free song today already bought");
    return;
  }
  // Set together and only once every check has passed. After an early return the song is null
  // while the start and length keep their former values, so test the song first.
  freeSongLimitedTime = song;
  freeSongStartTime = *start;
  freeSongSeconds = length;
}

void DailyRewardManager::ResetFreeSongLimitedTime() {
  const auto store = GameManager::Instance().StoreData();
  const GameConfigModel* config = Config();
  if (!store || !config) {
    Debug::LogWarning("Something went wrong");
    freeSongLimitedTime = nullptr;
    return;
  }
  const int32_t remaining = FreeSongSecondsRemaining();
  // Running means strictly between zero and the full length. A clock set back before the start
  // makes the remainder exceed the length, for example 4000 of 3600 seconds, and the song starts
  // afresh.
  if (freeSongLimitedTime && remaining > 0 && remaining < freeSongSeconds) return;
  for (const auto& premium : store->listPremiumSongs) {
    if (!premium || premium->storeID != config->freeSongId) continue;
    freeSongLimitedTime = premium;
    freeSongSeconds = config->freeSongHours * 3600;
    freeSongStartTime = CalendarDateTime::Now();
    PlayerPrefs::SetString(FREE_SONG_LIMITED_TIME, freeSongStartTime.ToText() + "_" + premium->storeID + "_" +
                                                       std::to_string(freeSongSeconds));
    PlayerPrefs::Save();
    return;
  }
}

}  // namespace tilefall
