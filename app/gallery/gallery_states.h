#pragma once
// The states the gallery draws every screen and popup in. A state names its
// screen (the folder its shots go in) and how the composed game is driven into
// it. Start-up states are visited in their order while the game starts; every
// other state is entered from home, with the home screen on its song list and no
// popup open.
#include <functional>
#include <string>
#include <vector>

namespace tilefall::gallery {

class GallerySession;

struct GalleryState {
  enum class From { StartUp, Home };
  std::string screen;  // "home", "song_list", "language_popup", …
  std::string state;   // "settings", "scrolled", …
  From from = From::Home;
  // Drives the session into the state; false when it was not reached (the case is
  // reported and not drawn).
  std::function<bool(GallerySession&)> enter;
};

// Every state, start-up states first in the order they are met.
const std::vector<GalleryState>& GalleryStates();

// Closes every popup and opens home on its song list, as a player finds it.
bool ReturnHome(GallerySession& session);

}  // namespace tilefall::gallery
