/*
 * Publishes a JSON picture of the running game at intervals, from a hook that runs late in the
 * frame. Snapshot gathers scenes, controls, profile, run and errors; Text turns it into one line
 * and Write puts that in the file. Run also remembers the last run it saw, so the result can still
 * be told after the run object is gone.
 */
#include "state_file.h"

#include <cmath>

#include "core/catalogue/song_data_model.h"
#include "core/files/atomic_file.h"
#include "core/navigation/scenes.h"
#include "gameplay/on_manager.h"
#include "platform/debug.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/localization.h"
#include "profile/profile_helper.h"
#include "ui_state.h"

namespace tilefall::app {

using platform::Engine;

StateFile::StateFile(std::string path, std::function<platform::DesignViewport()> windowViewport)
    : path_(std::move(path)), windowViewport_(std::move(windowViewport)) {
  // After the frame's work and messages, before it is drawn: what the frame shows.
  hook_ = Engine::Instance().AddHook(platform::FrameStage::LateWork, [this] {
    const double now = Engine::Instance().Time().unscaledTime;
    if (now < nextWrite_) return;
    // Counted from now, not from the time it was due, so a long stall causes one late write and no
    // burst to catch up: due at 2.0 but reached at 5.0, the next is 5.0 plus the period.
    nextWrite_ = now + kPeriodSeconds;
    // Without a path nothing is written, but Run is still called to keep lastRun_ fresh for a
    // later Snapshot.
    if (path_.empty())
      Run();
    else
      Write();
  });
}

// The hook captures this and would run on a dead object if left in place.
StateFile::~StateFile() { Engine::Instance().RemoveHook(hook_); }

std::string StateFile::Text() {
  // Logged errors and song names may quote outside bytes that are not UTF-8:
  // they are replaced (U+FFFD) rather than stopping the file.
  return Snapshot().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool StateFile::Write() {
  std::string error;
  if (AtomicFile::Write(path_, Text() + "\n", error)) return true;
  // Later periods still try to write, but only the first failure is logged.
  if (!failureLogged_) {
    failureLogged_ = true;
    Debug::LogError("Cannot write the state file " + path_ + ": " + error);
  }
  return false;
}

nlohmann::ordered_json StateFile::Snapshot() {
  const platform::FrameTime& time = Engine::Instance().Time();
  nlohmann::ordered_json state;
  state["frame"] = time.frameCount;
  // Rounded to milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346.
  state["seconds"] = std::round(time.unscaledTime * 1000) / 1000;
  const bool stack = platform::ScreenStackManager::IsInstanceValid();
  state["scenes"] = stack ? platform::ScreenStackManager::Instance().StackNames() : std::vector<std::string>{};
  state["loading"] = stack && platform::ScreenStackManager::Instance().loadingOverlay().IsVisible();
  state["language"] = platform::Localization::language();
  state["controls"] = VisibleControls(windowViewport_());

  // Stays null until the user data is loaded; once it is, best is an empty object when there are
  // no scores.
  nlohmann::ordered_json profile;
  if (ProfileHelper::IsInstanceValid() && ProfileHelper::Instance().IsUserDataLoaded()) {
    ProfileHelper& helper = ProfileHelper::Instance();
    profile["diamond"] = helper.CurrentDiamond();
    profile["life"] = helper.CurrentLife();
    nlohmann::ordered_json best = nlohmann::ordered_json::object();
    if (const ScoreList* scores = helper.ListHighScore())
      for (const auto& item : *scores)
        if (item) best[item->itemName] = {{"score", item->highestScore}, {"stars", item->highestStar}};
    profile["best"] = std::move(best);
  }
  state["profile"] = std::move(profile);
  state["run"] = Run();
  state["errors"] = Debug::RecentErrors();
  return state;
}

nlohmann::ordered_json StateFile::Run() {
  if (const OnManager* run = Engine::Instance().FindObjectOfType<OnManager>()) {
    const RunOutcome outcome = run->Outcome();
    nlohmann::ordered_json j;
    j["storeID"] = outcome.songData ? outcome.songData->storeID : std::string();
    j["score"] = outcome.score;
    j["nTiles"] = outcome.nTiles;
    j["nStars"] = outcome.nStars;
    j["dead"] = run->runState().dead;
    j["paused"] = run->isPaused();  // held still: the pause panel or its count
    j["finished"] = run->isFinishing();
    // The song time of the frame last drawn, to hold against the audio heard.
    j["songMs"] = static_cast<int64_t>(std::llround(run->songTimeMs()));
    lastRun_ = j;
    return j;
  }
  // The result screen shows the run that just ended.
  const bool resultOpen = platform::ScreenStackManager::IsInstanceValid() &&
                          platform::ScreenStackManager::Instance().IsOpen(GetSceneName(Scenes::Finish));
  if (resultOpen && !lastRun_.is_null()) {
    // Changed in a copy, so lastRun_ keeps what was last seen of the run.
    nlohmann::ordered_json j = lastRun_;
    j["finished"] = true;
    return j;
  }
  return nullptr;
}

}  // namespace tilefall::app
