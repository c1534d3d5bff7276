// --- Index ---
// Helpers · start-up · home panels
#include "gallery/gallery_states.h"

#include <any>

#include "core/navigation/scenes.h"
#include "gallery/gallery_session.h"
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
