/*
 * Turns a finished run into lasting results. TakeFinishedRun copies the outcome from the run's
 * controller and claims it, then SettleRun pays the diamonds, updates the best score, pushes the
 * profile and reports the song's end. A failure to pay or save is logged and clears `saved`, while
 * the remaining steps still run. SettleRun has no guard of its own against a second payment; that
 * rests on the claim made before it.
 */
#include "screens/runend/run_settlement.h"

#include <algorithm>

#include "core/catalogue/song_data_model.h"
#include "core/navigation/project_constants.h"
#include "gameplay/on_manager.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "profile/high_score_manager.h"
#include "profile/profile_helper.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {

namespace {
RunSettledListener& SettledListener() {
  static RunSettledListener listener;
  return listener;
}
}  // namespace

int32_t RunCompletion(int nTiles, int noteCount) {
  if (noteCount <= 0) return 0;
  // Truncates: 57 of 80 notes is 71.25, so 71.
  return static_cast<int32_t>(static_cast<float>(nTiles) / static_cast<float>(noteCount) * 100.0f);
}

int32_t RunRewardForCompletion(int32_t completion) {
  if (completion < 10) return 0;
  // Six diamonds per full ten percent, capped at nine steps: 71 gives 42, while 90 and 100 both
  // give 54.
  return std::min(completion / 10, 9) * 6;
}

std::optional<RunResult> TakeFinishedRun(const std::any& data) {
  // The pointer form of any_cast yields null for another type instead of throwing, so wrong data
  // and a null controller both end in the refusal below.
  const auto* run = std::any_cast<OnManager*>(&data);
  RunOutcome outcome = run && *run ? (*run)->Outcome() : RunOutcome{};
  if (!outcome.songData || outcome.noteCount == 0) {
    Debug::LogError("Result: opened without a finished run; going home");
    return std::nullopt;
  }
  if (!(*run)->TakeResult()) {
    Debug::LogError("Result: this run's result was already shown; going home");
    return std::nullopt;
  }
  return outcome;
}

RunSettlement SettleRun(const RunResult& run) {
  RunSettlement settled;
  ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t reward = RunRewardForCompletion(RunCompletion(run.nTiles, run.noteCount));
  if (reward > 0) {
    const int32_t before = profile.CurrentDiamond();
    profile.SetCurrentDiamond(before + reward);
    // Reading the balance back is how a refused payment is noticed; `reward` then stays 0.
    if (profile.CurrentDiamond() == before + reward) {
      settled.reward = reward;
    } else {
      Debug::LogError("Result: the reward of " + std::to_string(reward) + " diamonds could not be added");
      settled.saved = false;
    }
  }

  const std::string& storeID = run.songData->storeID;
  HighScoreManager& scores = HighScoreManager::Instance();
  if (!scores.HasRecords()) scores.RefreshMetric();
  if (scores.UpdateHighScore(storeID, run.score, ScoreType::Score)) {
    settled.newBest = true;
    // Stars follow the best score: a run with more stars but a lower score leaves the stored stars
    // alone.
    if (run.nStars > 0) scores.UpdateHighScore(storeID, run.nStars, ScoreType::Star);
  }
  settled.best = scores.GetHighScore(storeID, ScoreType::Score);

  if (!profile.IsUserDataLoaded() && !profile.RawUserData()) {
    Debug::LogError("Result: no profile is loaded; the result is not stored");
    settled.saved = false;
  } else {
    profile.MarkUserDataChanged();
    if (!profile.PushUserData()) {
      Debug::LogError("Result: the profile could not be saved");
      settled.saved = false;
    }
  }
  platform::PlayerPrefs::SetInt(ProjectConstants::Keys::LastSongIDPlayed, run.songData->ID);
  AnalyticsHelper::Instance().LogSongEnd(run.songData, run.nStars, 0);
  if (const RunSettledListener listener = SettledListener()) listener(run, settled);
  return settled;
}

void SetRunSettledListener(RunSettledListener listener) { SettledListener() = std::move(listener); }

}  // namespace tilefall
