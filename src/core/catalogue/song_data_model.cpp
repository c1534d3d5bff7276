/*
 * Decides whether a song's global leaderboard is open by comparing the player's best result with a
 * threshold. The overloads without a parameter fetch the current source on each call, so a newly
 * installed one counts from the next call.
 */
#include "core/catalogue/song_data_model.h"

#include "core/catalogue/song_leaderboard_source.h"

namespace tilefall {

SongGlobalLeaderboardStatus SongDataModel::GlobalLeaderboardEligibility() const {
  return GlobalLeaderboardEligibility(SongLeaderboardSource::Current());
}

bool SongDataModel::CanViewGlobalLeaderboard() const {
  return CanViewGlobalLeaderboard(SongLeaderboardSource::Current());
}

SongGlobalLeaderboardStatus SongDataModel::GlobalLeaderboardEligibility(const SongLeaderboardSource& source) const {
  // A positive star threshold decides alone; the score threshold only counts without it.
  const int32_t starsRequired = source.StarsRequired();
  // With the default source, 0 best stars against 1 required gives LackStars; reaching the
  // threshold exactly is enough.
  if (starsRequired > 0)
    return source.BestStars(storeID) < starsRequired ? SongGlobalLeaderboardStatus::LackStars
                                                     : SongGlobalLeaderboardStatus::Eligible;
  const int32_t scoreRequired = source.ScoreRequired();
  if (scoreRequired > 0)
    return source.BestScore(storeID) < scoreRequired ? SongGlobalLeaderboardStatus::LackScore
                                                     : SongGlobalLeaderboardStatus::Eligible;
  // Neither threshold is positive here, so even a song never played is eligible.
  return SongGlobalLeaderboardStatus::Eligible;
}

bool SongDataModel::CanViewGlobalLeaderboard(const SongLeaderboardSource& source) const {
  return GlobalLeaderboardEligibility(source) == SongGlobalLeaderboardStatus::Eligible;
}

}  // namespace tilefall
