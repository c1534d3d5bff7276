/*
 * Turns a finished song into experience and diamonds, and counts plays and spending for the
 * level-up report. AddExp reads the level table and configuration, passes the award to
 * ProfileHelper, and then either announces the gain or pays the reached level's diamonds. Apart
 * from that, the On... methods change the counters and write them straight to the preferences.
 * OnLevelUp reports the totals and then starts a new period through Reset.
 */
#include "profile/level_up_progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/catalogue/song_data_model.h"
#include "core/game_manager.h"
#include "core/levels/config_user_level.h"
#include "core/messaging/message_bus.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "profile/profile_helper.h"
#include "services/analytics/analytics_helper.h"
#include "core/unwired_seam.h"

namespace tilefall {
namespace {

using platform::PlayerPrefs;

}  // namespace

LevelUpProgress::Seams& LevelUpProgress::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

// Worked through: 200 to the next level, multiplier 1.5 and `exp` 0.5 give 150. A run at 50
// percent with receivedExpForStar 0.25 adds 37.5, rounded up to 38. A level 10 player on a level 6
// song at 0.125 per level would lose 0.5, but a cap of 0.25 takes 47 off the 188, leaving 141.
int32_t LevelUpProgress::AddExp(const SongDataModel* song, float exp) {
  ProfileHelper& profile = ProfileHelper::Instance();
  const ConfigUserLevel* table = GameManager::Instance().LevelTable();
  const GameConfigModel& config = GameManager::Instance().GameConfigs();
  const int32_t level = profile.Level();
  const ConfigUserLevelItem* row = table ? table->GetConfigUserByLevel(level) : nullptr;
  // This also covers a missing table, so `table` can be used without a check from here on.
  if (!row) {
    Debug::LogWarning("Level table has no row for level " + std::to_string(level) + "; no experience awarded");
    return 0;
  }
  const float toNext = static_cast<float>(row->ExpNeedtoNextLevel);
  const float multiplier = row->MultiExp;
  float e = multiplier * (toNext * exp);
  if (const auto& source = GetSeams().runStarProgress; SeamWired(source, "LevelUpProgress::Seams::runStarProgress")) {
    if (const std::optional<int32_t> percent = source())
      e += std::ceil(multiplier * (static_cast<float>(*percent) / 100.0f * config.receivedExpForStar * toNext));
  }
  // Songs far below the player's level give less.
  const int32_t unlockLevel = song ? song->LvToUnlock : 0;
  // No song, or an unlock level below 1, means no penalty.
  float deduct = 0;
  if (unlockLevel >= 1 && level - unlockLevel > 0)
    deduct = std::min(config.expDeductPerLevel * static_cast<float>(level - unlockLevel), config.MaxexpDeductPerLevel);
  e -= e * deduct;

  const int32_t award = static_cast<int32_t>(std::ceil(e));
  const std::vector<int32_t> reached = profile.AddExpForUser(award, table);

  // `level` is still the level from before the award, so this is the row the award was climbing
  // towards. The message goes out only while the total stays below that row's start; without such
  // a row the limit is 0 and a total of 0 or more sends none.
  const ConfigUserLevelItem* next = table->GetConfigUserByLevel(level + 1);
  if (e >= 0 && profile.TotalExp() < (next ? next->EXPInTotal : 0))
    MessageBus::Annouce(MessageBusType::ExpIncreased, award);
  // One award climbs one level at most, so this is that level's reward.
  if (!reached.empty()) {
    if (const ConfigUserLevelItem* reachedRow = table->GetConfigUserByLevel(reached.front()))
      profile.SetCurrentDiamond(profile.CurrentDiamond() + reachedRow->RewardRuby);
  }
  return static_cast<int32_t>(reached.size());
}

void LevelUpProgress::OnSongPurchased(int32_t diamonds) {
  paid4Songs += diamonds;
  Save();
}

void LevelUpProgress::OnLivesPurchased(int32_t diamonds) {
  paid4Lives += diamonds;
  Save();
}

void LevelUpProgress::OnContinuePurchased(int32_t diamonds) {
  paid4Continue += diamonds;
  Save();
}

// Each play raises `songs` and exactly one of the four kinds, so `songs` stays their sum; a new
// kind of play must keep to this and be cleared in Reset.
void LevelUpProgress::OnNormalSongPlayed() {
  ++songs;
  ++normalSongs;
  Save();
}

void LevelUpProgress::OnPremiumSongPlayed(const SongDataModel*) {
  ++songs;
  ++premiumSongs;
  Save();
}

void LevelUpProgress::OnNormalBattlePlayed() {
  ++songs;
  ++normalBattles;
  Save();
}

void LevelUpProgress::OnFriendBattlePlayed() {
  ++songs;
  ++friendBattles;
  Save();
}

void LevelUpProgress::OnLevelUp(int32_t level) {
  // A clock set back before the last level-up counts as the same day.
  const int64_t days = std::max<int64_t>(0, CalendarDateTime::Now().DayNumber() - lastLevelUpDate.DayNumber());
  const auto whole = static_cast<int32_t>(std::min<int64_t>(days, INT32_MAX));
  AnalyticsHelper& analytics = AnalyticsHelper::Instance();
  // Both reports must go out before Reset, which zeroes the play counters and moves the date that
  // `whole` was measured from.
  analytics.LogLevelUp(level, songs, whole);
  analytics.LogLevelUp(level, songs, whole, normalSongs, premiumSongs, normalBattles, friendBattles, paid4Songs,
                       paid4Lives, paid4Continue);
  Reset();
}

void LevelUpProgress::Reset() {
  songs = normalSongs = premiumSongs = normalBattles = friendBattles = 0;
  lastLevelUpDate = CalendarDateTime::Now().Date();
  Save();
}

// Writes every counter and the date, whichever one changed, so a new counter needs a line here and
// in Load.
void LevelUpProgress::Save() const {
  PlayerPrefs::SetInt(kSongsKey, songs);
  PlayerPrefs::SetInt(kNormalSongsKey, normalSongs);
  PlayerPrefs::SetInt(kPremiumSongsKey, premiumSongs);
  PlayerPrefs::SetInt(kNormalBattlesKey, normalBattles);
  PlayerPrefs::SetInt(kFriendBattlesKey, friendBattles);
  PlayerPrefs::SetInt(kPaid4SongsKey, paid4Songs);
  PlayerPrefs::SetInt(kPaid4LivesKey, paid4Lives);
  PlayerPrefs::SetInt(kPaid4ContinueKey, paid4Continue);
  // The day alone is enough, because OnLevelUp compares day numbers.
  PlayerPrefs::SetString(kDaysKey, lastLevelUpDate.ToDateText());
  PlayerPrefs::Save();
}

// Missing counters read as 0. A missing date becomes today without a warning, and nothing is
// written back here, so it is taken afresh on each load until some change calls Save.
void LevelUpProgress::Load() {
  songs = PlayerPrefs::GetInt(kSongsKey, 0);
  normalSongs = PlayerPrefs::GetInt(kNormalSongsKey, 0);
  premiumSongs = PlayerPrefs::GetInt(kPremiumSongsKey, 0);
  normalBattles = PlayerPrefs::GetInt(kNormalBattlesKey, 0);
  friendBattles = PlayerPrefs::GetInt(kFriendBattlesKey, 0);
  paid4Songs = PlayerPrefs::GetInt(kPaid4SongsKey, 0);
  paid4Lives = PlayerPrefs::GetInt(kPaid4LivesKey, 0);
  paid4Continue = PlayerPrefs::GetInt(kPaid4ContinueKey, 0);
  const std::string date = PlayerPrefs::GetString(kDaysKey);
  const auto parsed = CalendarDateTime::ParseDate(date);
  if (!parsed && !date.empty()) Debug::LogWarning("Level Up Progress: stored date \"" + date + "\" is unreadable; today instead");
  lastLevelUpDate = parsed ? *parsed : CalendarDateTime::Now().Date();
}

}  // namespace tilefall
