// --- Index ---
// Helpers · start-up · home panels · a run
#include "gallery/gallery_states.h"

#include <any>

#include "core/catalogue/packed_song.h"
#include "core/navigation/scene_manager.h"
#include "core/navigation/scenes.h"
#include "gallery/gallery_session.h"
#include "gameplay/on_manager.h"
#include "gameplay/run_pause.h"
#include "platform/screen_stack/screen_stack_manager.h"

namespace tilefall::gallery {
namespace {

using From = GalleryState::From;

// --- Helpers ---

bool OpenHomePanel(GallerySession& session, GroupHomeSceneType panel) {
  session.stack().OpenScreen(GetSceneName(Scenes::Music_), std::any(panel));
  session.StepSeconds(1);
  return session.AtHome();
}

// A run of a packed song, its start tile tapped; nullptr when it did not start.
OnManager* StartedRun(GallerySession& session) {
  std::string error;
  const auto song = FindPackedSong("twinkle", error);
  if (!song) return nullptr;
  SceneManager::Instance().OpenScene(Scenes::OnManager, std::any(song));
  const auto loaded = [] { return OnManager::Instance() && OnManager::Instance()->run.loadedData; };
  if (!session.StepUntil(loaded, 10)) return nullptr;
  OnManager::Instance()->OnStartGame();
  return OnManager::Instance();
}

// The run a second into its song, held still by the pause button: the pause
// panel over the field.
bool PausedRun(GallerySession& session) {
  OnManager* run = StartedRun(session);
  if (!run) return false;
  session.StepSeconds(1);
  if (!run->PauseRun()) return false;
  const bool shown = session.StepUntil([&] { return session.stack().TopSceneName() == kPausePanelScene; }, 2);
  session.StepSeconds(0.5);  // its opening is over
  return shown;
}

// The run after its first tile passed untouched and the continue offer closed:
// the next tile waits under the tap-to-continue hint.
bool RevivedRun(GallerySession& session) {
  OnManager* run = StartedRun(session);
  if (!run) return false;
  auto& stack = session.stack();
  if (!session.StepUntil([&] { return stack.TopSceneName() == GetSceneName(Scenes::Continue); }, 15)) return false;
  stack.CloseTop(false);  // closed without an answer: the run waits for its next tile
  session.StepSeconds(1);
  return run->run.dead && run->death.deadStatus == DeadStatus::REVIVED;
}

std::vector<GalleryState> MakeStates() {
  std::vector<GalleryState> states;
  auto add = [&](std::string screen, std::string state, From from, std::function<bool(GallerySession&)> enter) {
    states.push_back({std::move(screen), std::move(state), from, std::move(enter)});
  };

  // --- Start-up ---
  add("home", "song_list_on_arrival", From::StartUp, [](GallerySession& s) {
    if (!s.StartToHome()) return false;
    s.StepSeconds(1);
    return true;
  });

  // --- Home panels ---
  add("home", "song_list", From::Home, [](GallerySession& s) { return OpenHomePanel(s, GroupHomeSceneType::SongList); });
  add("home", "settings", From::Home, [](GallerySession& s) { return OpenHomePanel(s, GroupHomeSceneType::SettingUI); });
  add("home", "battle", From::Home, [](GallerySession& s) { return OpenHomePanel(s, GroupHomeSceneType::BattleHome); });

  // --- A run ---
  add("run", "paused", From::Home, [](GallerySession& s) { return PausedRun(s); });
  add("run", "revived", From::Home, [](GallerySession& s) { return RevivedRun(s); });
  return states;
}

}  // namespace

const std::vector<GalleryState>& GalleryStates() {
  static const std::vector<GalleryState> states = MakeStates();
  return states;
}

bool ReturnHome(GallerySession& session) {
  auto& stack = session.stack();
  for (int i = 0; i < 10 && stack.StackSize() > 1; ++i) {
    stack.CloseTop(false);
    session.StepFrames(2);
  }
  return OpenHomePanel(session, GroupHomeSceneType::SongList);
}

}  // namespace tilefall::gallery
