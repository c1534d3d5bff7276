#pragma once
// What the start-up benchmarks share: the game composed as the executable
// composes it, stepped through its start-up until the song list opens.
#include <memory>

#include "composition_root.h"
#include "core/navigation/scene_manager.h"
#include "platform/engine.h"
#include "platform/web/internet_reachability.h"

namespace tilefall::bench {

// Runs the start-up to the song list; false when it did not get there.
inline bool StartToSongList(std::unique_ptr<app::ComposedGame>& game) {
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  game = app::ComposeGame(app::GameHost{});
  app::StartFirstScene();
  platform::Engine& engine = platform::Engine::Instance();
  for (int frame = 0; frame < 2000; ++frame) {
    engine.Step(1.0 / 60);
    if (SceneManager::Instance().CurrentScene() == Scenes::Music_) return true;
  }
  return false;
}

}  // namespace tilefall::bench
