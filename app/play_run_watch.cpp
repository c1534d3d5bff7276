/*
 * Reports how a run ended, at most once. Two paths lead there: the settlement listener set in
 * OnEnable, and Update, which looks for a run that failed to load. Whichever comes first sets
 * ended_, which shuts out the other, then stores the exit code if there is a place for it and
 * quits if endsSession is set.
 */
#include "play_run_watch.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "gameplay/on_manager.h"
#include "gameplay/play_field_view.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/ui_button.h"
#include "screens/runend/run_settlement.h"

namespace tilefall::app {

std::string PlayResultLine(const std::string& storeId, int score, int nStars, int nTiles, int notes) {
  nlohmann::ordered_json j;
  j["storeID"] = storeId;
  j["score"] = score;
  j["nStars"] = nStars;
  j["nTiles"] = nTiles;
  j["notes"] = notes;
  // A store id from the command line may hold any bytes.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PlayRunWatch::OnEnable() {
  // The listener captures this, so it must not outlive the component; OnDestroy clears it.
  SetRunSettledListener([this](const RunResult& run, const RunSettlement& settled) {
    if (ended_) return;
    ended_ = true;
    const std::string line = PlayResultLine(storeId, run.score, run.nStars, run.nTiles, run.noteCount);
    Debug::Log("Play over: " + line);
    std::printf("%s\n", line.c_str());
    // Piped output is normally held in a buffer, so without the flush the line could stay unseen
    // while the session goes on.
    std::fflush(stdout);
    const int code = settled.saved ? 0
                                   : cli::ReportFailure("tilefall", "The result of " + storeId + " could not be saved");
    if (exitCode) *exitCode = code;
    if (endsSession) platform::Application::Quit();
  });
}

void PlayRunWatch::OnDestroy() { SetRunSettledListener(nullptr); }

// A run that cannot start: nobody is there to press retry or home.
void PlayRunWatch::Update() {
  const OnManager* run = OnManager::Instance();
  if (ended_ || !run || run->runState().isInit || run->runLoading().failure.empty()) return;
  const auto shown = [](const platform::GameObject* object) { return object && object->activeInHierarchy(); };
  const bool messageShown = shown(run->field().errorButtons) ||
                            (run->field().homeOnlyButton && shown(&run->field().homeOnlyButton->gameObject()));
  // In a window the check repeats on later updates until one of the two failure messages is
  // active; headless does not wait.
  if (!platform::Application::isHeadless() && !messageShown) return;
  ended_ = true;
  const int code = cli::ReportFailure("tilefall", "Cannot play " + storeId + ": " + run->runLoading().failure);
  if (exitCode) *exitCode = code;
  if (endsSession) platform::Application::Quit();
}

}  // namespace tilefall::app
