#pragma once
// `tilefall --play STOREID`: a run of a packed song straight away, through the
// run start a play from the menu takes (its packed chart, its audio packed or
// downloaded first), in a window or headless. When the run is over its result is
// printed as one JSON line and the game quits; a run that cannot start quits
// with the home button, or at once when headless. A developer and support way in
// that needs no menu.
#include <memory>
#include <string>

#include "platform/game_object.h"

namespace tilefall {
class OnManager;
class RunNavigator;
namespace platform {
class AudioPlayer;
}
}  // namespace tilefall

namespace tilefall::app {

class DirectPlay {
 public:
  // Finds `storeId` in the packed catalogue, builds the gameplay scene and starts
  // the song. Null, with `error` saying why, when the song is unknown or its chart
  // or packed audio cannot be had (headless: also without network for a download).
  static std::unique_ptr<DirectPlay> Start(const std::string& storeId, std::string& error);
  // Whether `storeId` names a song of the packed catalogue; false with `error` saying why.
  static bool IsPackedSong(const std::string& storeId, std::string& error);
  // Ends the run when its scene is still there, then lets the audio go.
  ~DirectPlay();

  OnManager& run() const { return *run_; }
  platform::AudioPlayer& player() const { return *player_; }
  // The run could not start (the game should exit with an error).
  bool failed() const { return *failed_; }

 private:
  DirectPlay() = default;
  std::unique_ptr<platform::AudioPlayer> player_;
  std::unique_ptr<RunNavigator> navigator_;
  std::weak_ptr<platform::GameObject> root_;
  OnManager* run_ = nullptr;
  std::shared_ptr<bool> failed_ = std::make_shared<bool>(false);
};

}  // namespace tilefall::app
