#pragma once
// What the end of a finished run pays and stores, apart from the screen that
// shows it: the diamond reward by completion, a new best score with its stars,
// the profile saved, the last song played, and the song's end reported. The
// result screen settles the run as it opens; when that screen cannot be built
// (its layout did not load), the run is settled all the same on the way home.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gameplay/run_outcome.h"

namespace tilefall {

// What the result keeps of the run.
using RunResult = RunOutcome;

// What settling paid and stored.
struct RunSettlement {
  int32_t reward = 0;   // diamonds paid: 0 when none were earned or they could not be added
  bool newBest = false;  // the score is the song's new best (stored with its stars)
  int32_t best = 0;      // the song's best score as stored now
  bool saved = true;     // false (logged): the reward or the profile could not be saved
};

// The completion of `nTiles` hits of `noteCount` notes, in whole percent.
int32_t RunCompletion(int nTiles, int noteCount);
// Diamonds for a completion in percent (truncated).
int32_t RunRewardForCompletion(int32_t completion);

// The finished run in `data` (the run's controller, OnManager*), taken once: the
// gameplay scene goes as the result opens. Empty, with a logged error, for data
// that is not a finished run or a run whose result was already taken.
std::optional<RunResult> TakeFinishedRun(const std::any& data);

// Pays the reward, records a new best, saves the profile and notes the song as
// the last one played. Call once per run.
RunSettlement SettleRun(const RunResult& run);

// Told after each run is settled (one listener, for a session that ends with
// its run; none by default).
using RunSettledListener = std::function<void(const RunResult& run, const RunSettlement& settled)>;
void SetRunSettledListener(RunSettledListener listener);

}  // namespace tilefall
