#pragma once
// Counters kept between two level-ups for the level-up analytics event (songs
// and battles played, diamonds spent), and the experience award. Loaded from the
// preferences on first use and saved on every change.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/seams.h"
#include "platform/singleton.h"
#include "profile/daily_reward_calendar.h"

namespace tilefall {

struct SongDataModel;

class LevelUpProgress : public platform::Singleton<LevelUpProgress> {
 public:
  static constexpr const char* kSongsKey = "Level Up Progress - Songs";
  static constexpr const char* kNormalSongsKey = "Level Up Progress - Normal Songs";
  static constexpr const char* kPremiumSongsKey = "Level Up Progress - Premium Songs";
  static constexpr const char* kNormalBattlesKey = "Level Up Progress - Normal Battles";
  static constexpr const char* kFriendBattlesKey = "Level Up Progress - Friend Battles";
  static constexpr const char* kPaid4SongsKey = "Level Up Progress - Paid 4 Songs";
  static constexpr const char* kPaid4LivesKey = "Level Up Progress - Paid 4 Lives";
  static constexpr const char* kPaid4ContinueKey = "Level Up Progress - Paid 4 Continue";
  static constexpr const char* kDaysKey = "Level Up Progress - Days";  // "yyyy-MM-dd"

  LevelUpProgress() { Load(); }

  // Awards experience for a played song at the profile's level: the row's
  // distance to the next level times `exp` and the multiplier, a bonus for the
  // run's progress to its next star, less a penalty for songs far below the
  // level. Gives the reached level's diamonds and returns the levels gained.
  // Without a level table or its row for the profile's level: a warning, 0.
  int32_t AddExp(const SongDataModel* song, float exp);

  void OnSongPurchased(int32_t diamonds);
  void OnLivesPurchased(int32_t diamonds);
  void OnContinuePurchased(int32_t diamonds);
  void OnNormalSongPlayed();
  void OnPremiumSongPlayed(const SongDataModel* song);
  void OnNormalBattlePlayed();
  void OnFriendBattlePlayed();
  // Reports the level-up with the counters, then Reset.
  void OnLevelUp(int32_t level);

  void Save() const;
  void Load();
  void Reload() { Load(); }
  // Zeroes the play counters (the diamonds spent stay) and dates the level-up today.
  void Reset();

  // What the award needs from the run. Filled by the composition root and tests;
  // a world reset empties them.
  struct Seams {
    // The current run's progress to its next star (0..100) in the normal play
    // mode; none outside such a run (or online). Unset: none.
    std::function<std::optional<int32_t>()> runStarProgress;
    TILEFALL_SEAMS(LevelUpProgress, runStarProgress)
  };
  static Seams& GetSeams();

  int32_t songs = 0;
  int32_t normalSongs = 0;
  int32_t premiumSongs = 0;
  int32_t normalBattles = 0;
  int32_t friendBattles = 0;
  int32_t paid4Songs = 0;
  int32_t paid4Lives = 0;
  int32_t paid4Continue = 0;
  CalendarDateTime lastLevelUpDate = CalendarDateTime::Now().Date();
};

}  // namespace tilefall
