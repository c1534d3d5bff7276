#pragma once
// `tilefall --play STOREID`: a run of a packed song straight away, with its
// packed chart and its audio, in a window or headless. When the run is over its
// result is printed as one JSON line and the game quits. A developer and
// support way in that needs no menu.
#include <memory>
#include <string>

#include "platform/game_object.h"

namespace tilefall {
class OnManager;
class PlayerRunAudio;
class RunNavigator;
namespace platform {
class AudioPlayer;
}
}  // namespace tilefall

namespace tilefall::app {

class DirectPlay {
 public:
  // Finds `storeId` in the packed catalogue, loads its chart and audio and builds
  // the gameplay scene. Null, with `error` saying why, when the song is unknown or
  // its chart or audio cannot be had.
  static std::unique_ptr<DirectPlay> Start(const std::string& storeId, std::string& error);
  // Ends the run when its scene is still there, then lets the audio go.
  ~DirectPlay();

  OnManager& run() const { return *run_; }
  platform::AudioPlayer& player() const { return *player_; }

 private:
  DirectPlay() = default;
  std::unique_ptr<platform::AudioPlayer> player_;
  std::unique_ptr<PlayerRunAudio> audio_;
  std::unique_ptr<RunNavigator> navigator_;
  std::weak_ptr<platform::GameObject> root_;
  OnManager* run_ = nullptr;
  int musicID_ = 0;
};

}  // namespace tilefall::app
