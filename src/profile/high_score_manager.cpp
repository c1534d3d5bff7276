/*
 * Keeps an index by song name over the profile's score list, plus the star and crown totals, and
 * announces when a total changes. The index and the list share the same items, so a result written
 * through one is seen through the other. RefreshMetric rebuilds the index and totals from the
 * list, and star or crown updates end in it. Initialize subscribes to record changes and installs
 * the leaderboard source that answers from this index.
 */
#include "profile/high_score_manager.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/messaging/message_bus.h"
#include "core/saturating.h"
#include "platform/debug.h"
#include "profile/profile_helper.h"

namespace tilefall {

std::shared_ptr<Message> HighScoreManager::MSG_USER_PLAY_RECORD_CHANGED =
    std::make_shared<Message>(MessageBusType::SongRecordChanged);

// Safe to repeat: the subscription and the source are set up once, while the recount runs on each
// call.
void HighScoreManager::Initialize() {
  if (!isInit) {
    // Set before RefreshMetric runs, since that calls Initialize while the flag is false and the
    // two would recurse without end.
    isInit = true;
    MessageBus::Instance().Subscribe(MessageBusType::SongRecordChanged,
                                     MessageHandler(this, &HighScoreManager::OnUserPlayRecordChanged));
    leaderboardSource_ = std::make_unique<LeaderboardSource>(*this);
    SongLeaderboardSource::Install(leaderboardSource_.get());
  }
  RefreshMetric();
}

void HighScoreManager::OnDestroy() {
  // The bus may already be gone at shutdown, and asking for its instance is avoided then.
  if (isInit && MessageBus::IsInstanceValid())
    MessageBus::Instance().Unsubscribe(MessageBusType::SongRecordChanged,
                                       MessageHandler(this, &HighScoreManager::OnUserPlayRecordChanged));
  // Uninstalled only if it is still the current source, so one installed later by others stays.
  // This comes before the reset, which would leave the installed pointer dangling.
  if (leaderboardSource_ && &SongLeaderboardSource::Current() == leaderboardSource_.get())
    SongLeaderboardSource::Install(nullptr);
  leaderboardSource_.reset();
}

void HighScoreManager::OnUserPlayRecordChanged(const Message&) { RefreshMetric(); }

void HighScoreManager::RefreshMetric() {
  if (!isInit) {
    Initialize();  // subscribes, then recounts
    return;
  }
  ProfileHelper* profile = ProfileHelper::IsInstanceValid() ? &ProfileHelper::Instance() : nullptr;
  ScoreList* list = profile ? profile->ListHighScore() : nullptr;
  if (!list) {
    // With no index, GetHighScore answers 0 and UpdateHighScore refuses, until a recount finds a
    // list.
    records.reset();
    Debug::LogWarning("Could not initialize high-score manager if player profile has not been initialized first");
    return;
  }
  // The index relies on one item per song; a list set from outside may break that.
  if (auto record = profile->RawUserData(); record && record->MergeDuplicateScores())
    Debug::LogWarning("High scores: best results named one song more than once; they were merged");

  oldNumStar = totalStar;
  oldNumCrown = totalCrown;
  totalStar = 0;
  totalCrown = 0;
  records.emplace();
  records->reserve(list->size());
  for (const auto& item : *list) {
    if (!item) continue;
    records->emplace(item->itemName, item);
    // The clamp limits what a song adds to the total; the stored item keeps its value.
    totalStar = SaturatingAdd(totalStar, std::clamp(item->highestStar, 0, kMaxStarsPerSong));
    totalCrown = SaturatingAdd(totalCrown, item->highestCrown);
  }
  // This class hears its own message and recounts. That pass finds equal totals and sends nothing,
  // which ends the loop.
  if (totalStar != oldNumStar || totalCrown != oldNumCrown) MessageBus::Annouce(MSG_USER_PLAY_RECORD_CHANGED);
}

int32_t HighScoreManager::GetHighScore(const std::string& songId, ScoreType type) const {
  if (!records) return 0;
  const auto it = records->find(songId);
  return it == records->end() ? 0 : GetScore(*it->second, type);
}

// Returns true when the value was stored. A known song needs a strictly higher value: with 500
// stored, 500 is refused and 501 taken. A song without a record gets one whatever the value.
bool HighScoreManager::UpdateHighScore(const std::string& songId, int32_t value, ScoreType type) {
  if (!records) return false;
  if (const auto it = records->find(songId); it != records->end()) {
    if (GetScore(*it->second, type) >= value) return false;
    // A star or crown value rebuilds `records`, so `it` must not be used after this call.
    SetScore(*it->second, type, value);
    return true;
  }
  auto item = std::make_shared<ScoreItemModel>();
  item->itemName = songId;
  // Indexed by hand because a plain score triggers no recount that would pick the item up from the
  // list.
  records->emplace(songId, item);
  // Added before the value is set, so a star or crown recount already counts it.
  if (ProfileHelper::IsInstanceValid())
    if (ScoreList* list = ProfileHelper::Instance().ListHighScore()) list->push_back(item);
  SetScore(*item, type, value);
  return true;
}

int32_t HighScoreManager::GetScore(const ScoreItemModel& item, ScoreType type) {
  switch (type) {
    case ScoreType::Score: return item.highestScore;
    case ScoreType::Star: return item.highestStar;
    case ScoreType::Crown: return item.highestCrown;
  }
  return 0;
}

// Stars and crowns feed the totals, so they end in a recount; a score does not and returns early.
// The value is written first so that the recount sees it.
void HighScoreManager::SetScore(ScoreItemModel& item, ScoreType type, int32_t value) {
  switch (type) {
    case ScoreType::Score:
      item.highestScore = value;
      return;
    case ScoreType::Star:
      item.highestStar = value;
      break;
    case ScoreType::Crown:
      item.highestCrown = value;
      break;
    default:
      return;
  }
  RefreshMetric();
}

int32_t HighScoreManager::LeaderboardSource::StarsRequired() const {
  return GameManager::Instance().GameConfigs().songLeaderboardStarsRequired;
}
int32_t HighScoreManager::LeaderboardSource::ScoreRequired() const {
  return GameManager::Instance().GameConfigs().songLeaderboardScoreRequired;
}
// A song without a record counts as 0 here and in BestScore.
int32_t HighScoreManager::LeaderboardSource::BestStars(const std::string& storeID) const {
  return owner_.GetHighScore(storeID, ScoreType::Star);
}
int32_t HighScoreManager::LeaderboardSource::BestScore(const std::string& storeID) const {
  return owner_.GetHighScore(storeID, ScoreType::Score);
}

}  // namespace tilefall
