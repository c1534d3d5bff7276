#include "direct_play.h"
#include "play_run_watch.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/catalogue/packed_song.h"
#include "gameplay/on_control.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_manager_scene.h"
#include "gameplay/run_navigator.h"
#include "platform/application.h"
#include "platform/audio/open_audio_player.h"
#include "platform/component.h"
#include "platform/debug.h"
#include "platform/engine.h"

namespace tilefall::app {
namespace {

// No popups or result screen here: a death that would offer to continue ends
// the run, the end of the run ends the game, and so does the way home from a run
// that could not start.
class DirectPlayNavigator final : public RunNavigator {
 public:
  DirectPlayNavigator(std::string storeId, std::shared_ptr<bool> failed)
      : storeId_(std::move(storeId)), failed_(std::move(failed)) {}
  void OpenContinuePopup(OnManager& controller) override { controller.Finish(); }
  void OpenResult(OnManager& controller) override {
    const RunOutcome run = controller.Outcome();
    const std::string line = PlayResultLine(storeId_, run.score, run.nStars, run.nTiles, run.noteCount);
    Debug::Log("Direct play over: " + line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    platform::Application::Quit();
  }
  void OpenHome() override {
    Debug::LogError("Direct play of " + storeId_ + " ended: the run did not start");
    *failed_ = true;
    platform::Application::Quit();
  }

 private:
  std::string storeId_;
  std::shared_ptr<bool> failed_;
};

// Headless, nobody can press retry or home: a run start that failed ends the game.
class HeadlessStartWatch final : public platform::Component {
 public:
  OnManager* run = nullptr;
  RunNavigator* navigator = nullptr;

 protected:
  void Update() override {
    if (run && !run->runState().isInit && !run->runLoading().failure.empty()) {
      Debug::LogError("Direct play: " + run->runLoading().failure);
      navigator->OpenHome();
      SetEnabled(false);
    }
  }
};

}  // namespace

bool DirectPlay::IsPackedSong(const std::string& storeId, std::string& error) {
  return FindPackedSong(storeId, error) != nullptr;
}

std::unique_ptr<DirectPlay> DirectPlay::Start(const std::string& storeId, std::string& error) {
  const auto record = FindPackedSong(storeId, error);
  if (!record) return nullptr;

  std::unique_ptr<DirectPlay> play(new DirectPlay());
  play->player_ = platform::OpenAudioPlayer();
  play->navigator_ = std::make_unique<DirectPlayNavigator>(storeId, play->failed_);

  platform::GameObject* root = platform::Engine::Instance().CreateObject("OnManager");
  play->root_ = root->Weak();
  OnManager* run = BuildOnManagerScene(root, play->player_.get(), play->navigator_.get())->gameplay;
  play->run_ = run;
  run->StartSong(record);
  // A run that cannot start at all (no chart, no packed audio) is refused here;
  // headless, so is one that cannot download its audio now.
  if (!run->chart() || (platform::Application::isHeadless() && !run->runLoading().failure.empty())) {
    error = run->runLoading().failure;
    play->run_ = nullptr;
    return nullptr;  // the destructor takes the scene down with it
  }
  if (platform::Application::isHeadless()) {
    auto* watch = root->AddComponent<HeadlessStartWatch>();
    watch->run = run;
    watch->navigator = play->navigator_.get();
  }
  Debug::Log("Direct play of " + storeId + (run->runLoading().downloading ? " (downloading its audio)" : "") +
             (play->player_->IsSilent() ? " (silent)" : ""));
  return play;
}

DirectPlay::~DirectPlay() {
  if (run_ && root_.lock() && !run_->isFinishing())
    Debug::Log("Direct play stopped before the end of the run: " + std::to_string(run_->Outcome().nTiles) + " of " +
               std::to_string(run_->noteCount()) + " tiles, score " + std::to_string(run_->Outcome().score) +
               ", audio at " + std::to_string(static_cast<long>(player_->PositionMs(run_->runState().musicID))) +
               " ms, view at " +
               std::to_string(static_cast<long>(run_->songTimeMs())) +
               " ms");
  // The run refers to the audio and navigator held here: it goes first, and lets
  // its song audio go as it does.
  if (auto root = root_.lock()) platform::Engine::Instance().Destroy(root.get());
}

}  // namespace tilefall::app
