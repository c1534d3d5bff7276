#pragma once
// The daily reward and the daily free song.
//
// The reward follows a seven-step streak: claiming on consecutive calendar days
// moves one step on (after the seventh step it starts again), missing a day starts
// again at the first step. Days are whole local calendar days, so 31 December and
// 1 January are consecutive and a return on the same date a year later is a new
// day. A clock set back before the last claim restarts the streak, claimable.
//
// Stored in the preferences (date-times in CalendarDateTime's text form):
//   "DailyReward"            last claim "_" the step claimed
//   "First Launch Time"      first launch
//   "Free song limited time" start "_" song storeID "_" length in seconds
// A stored text that does not read back is treated as absent.
#include <cstdint>
#include <memory>
#include <string>

#include "core/catalogue/song_data_model.h"
#include "platform/singleton.h"
#include "profile/daily_reward_calendar.h"

namespace tilefall {

class DailyRewardManager : public platform::Singleton<DailyRewardManager> {
 public:
  static constexpr const char* KEY_DAILY_REWARD = "DailyReward";
  static constexpr const char* FIRST_LAUNCH_TIME = "First Launch Time";
  static constexpr const char* FREE_SONG_LIMITED_TIME = "Free song limited time";
  static constexpr int32_t kStreakLength = 7;

  // Reads the first launch, the streak, today's rewards and the free song.
  DailyRewardManager();

  void Init() { initialized = true; }
  bool IsInitialized() const { return initialized; }
  bool IsFirstTime() const { return firstTime; }
  void SetIsFirstTime(bool value) { firstTime = value; }

  // Opens the reward popup when today's reward is still to claim.
  void CheckToday();
  void CheckOffersToday() { CheckToday(); }
  // The first time only (see SetIsFirstTime): CheckToday.
  void CheckFirstReward();

  // Gives today's reward once: diamonds (doubled by ClaimX2Today) and lives.
  void ClaimToday();
  void ClaimX2Today();
  // Stores now and the current step; returns the stored text.
  std::string SaveDailyReward();
  // Works out the step and whether it is claimable from the stored last claim,
  // then refreshes the rewards. Runs at creation and on return from the background.
  void LoadDailyReward();
  // Today's and tomorrow's rewards from the configuration's tables (0 past their end).
  void UpdateRewards();
  // Forgets the stored streak: today becomes the first step, claimable.
  void Reset();

  int32_t DayIndex() const { return dayIndex; }
  bool Claimable() const { return claimable; }
  int32_t DiamondsToday() const { return diamondsToday; }
  int32_t LivesToday() const { return livesToday; }
  int32_t DiamondsTomorrow() const { return diamondsTomorrow; }
  int32_t LivesTomorrow() const { return livesTomorrow; }
  const CalendarDateTime& FirstLaunchTime() const { return firstLaunchTime; }

  // The daily free song: none, or a premium song playable for a limited time.
  std::shared_ptr<SongDataModel> FreeSongLimitedTime() const { return freeSongLimitedTime; }
  int32_t FreeSongMaxSeconds() const { return freeSongSeconds; }
  // Length minus whole seconds since the start (negative once over).
  int32_t FreeSongSecondsRemaining() const;
  // Reads today's free song from the preferences.
  void LoadFreeSongLimitedTime();
  // Keeps a running free song; otherwise starts the configured one now.
  void ResetFreeSongLimitedTime();

  int32_t dayIndex = 0;
  bool claimable = false;
  int32_t diamondsToday = 0;
  int32_t livesToday = 0;
  int32_t diamondsTomorrow = 0;
  int32_t livesTomorrow = 0;
  CalendarDateTime firstLaunchTime;
  bool firstTime = false;
  bool initialized = false;
  std::shared_ptr<SongDataModel> freeSongLimitedTime;
  CalendarDateTime freeSongStartTime;
  int32_t freeSongSeconds = 0;

 private:
  void Claim(int32_t diamondFactor);
  void LoadFirstLaunchTime();
};

}  // namespace tilefall
