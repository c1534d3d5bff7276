#pragma once
// What a song's global-leaderboard eligibility needs from outside the catalogue:
// two thresholds of the game configuration and the player's best results.
// The configuration and the high scores live in other subsystems; whoever owns
// them installs a source here at start-up. Until then a default source answers
// with the configuration's built-in thresholds and no best results.
#include <cstdint>
#include <string>

namespace tilefall {

class SongLeaderboardSource {
 public:
  virtual ~SongLeaderboardSource() = default;

  // `songLeaderboardStarsRequired` of the game configuration (built-in default 1).
  virtual int32_t StarsRequired() const = 0;
  // `songLeaderboardScoreRequired` of the game configuration (built-in default 0).
  virtual int32_t ScoreRequired() const = 0;
  // The player's best stars / best score for the song keyed by `storeID`; 0 when never played.
  virtual int32_t BestStars(const std::string& storeID) const = 0;
  virtual int32_t BestScore(const std::string& storeID) const = 0;

  // The installed source, or the default one when none is installed.
  static const SongLeaderboardSource& Current();
  // Installs `source` (not owned; it must outlive its use). nullptr restores the default.
  static void Install(const SongLeaderboardSource* source);
  // Whether a source other than the default one is installed.
  static bool IsInstalled();
};

// The answer when nothing else is known: thresholds 1 and 0, no best results.
class DefaultSongLeaderboardSource final : public SongLeaderboardSource {
 public:
  static constexpr int32_t kStarsRequired = 1;
  static constexpr int32_t kScoreRequired = 0;

  int32_t StarsRequired() const override { return kStarsRequired; }
  int32_t ScoreRequired() const override { return kScoreRequired; }
  int32_t BestStars(const std::string&) const override { return 0; }
  int32_t BestScore(const std::string&) const override { return 0; }
};

}  // namespace tilefall
