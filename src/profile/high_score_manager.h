#pragma once
// Best score, stars and crowns per song, and the profile-wide star and crown
// totals. The manager holds no data of its own: it indexes the very items of the
// profile's `listHighscore` by song and recounts the totals from them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/catalogue/song_leaderboard_source.h"
#include "core/messaging/message.h"
#include "platform/singleton.h"
#include "profile/score_item_model.h"
#include "profile/score_type.h"

namespace tilefall {

struct HighScoreModel {};

class HighScoreManager : public platform::SingletonMono<HighScoreManager> {
 public:
  static constexpr int32_t kMaxStarsPerSong = 3;

  // First call subscribes to SongRecordChanged; every call recounts.
  void Initialize();
  void RefreshMetric();
  void OnUserPlayRecordChanged(const Message& message);

  int32_t GetHighScore(const std::string& songId, ScoreType type) const;
  // Raises a best result; true when the value beat the stored one (or was the first).
  bool UpdateHighScore(const std::string& songId, int32_t value, ScoreType type);

  int32_t TotalStars() const { return totalStar; }
  int32_t TotalCrowns() const { return totalCrown; }
  int32_t OldNumStar() const { return oldNumStar; }
  int32_t OldNumCrown() const { return oldNumCrown; }
  bool IsInit() const { return isInit; }
  bool HasRecords() const { return records.has_value(); }

  static int32_t GetScore(const ScoreItemModel& item, ScoreType type);
  void SetScore(ScoreItemModel& item, ScoreType type, int32_t value);

  static std::shared_ptr<Message> MSG_USER_PLAY_RECORD_CHANGED;

 protected:
  void OnDestroy() override;

 private:
  // Gives the catalogue's leaderboard eligibility the best results and thresholds.
  class LeaderboardSource final : public SongLeaderboardSource {
   public:
    explicit LeaderboardSource(const HighScoreManager& owner) : owner_(owner) {}
    int32_t StarsRequired() const override;
    int32_t ScoreRequired() const override;
    int32_t BestStars(const std::string& storeID) const override;
    int32_t BestScore(const std::string& storeID) const override;

   private:
    const HighScoreManager& owner_;
  };

  std::optional<std::unordered_map<std::string, std::shared_ptr<ScoreItemModel>>> records;
  bool isInit = false;
  int32_t totalStar = 0;
  int32_t totalCrown = 0;
  int32_t oldNumStar = 0;
  int32_t oldNumCrown = 0;
  std::unique_ptr<LeaderboardSource> leaderboardSource_;
};

}  // namespace tilefall
