#pragma once
// The states the gallery draws every screen and popup in. A state names its
// screen (the folder its shots go in) and how the composed game is driven into
// it. States come in journeys: each journey starts a fresh game (after its own
// preparation, such as a start-up that fails) and visits its states in order.
// A start-up state is entered from wherever the journey is; a home state from
// home, with the home screen on its song list and no popup open.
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

struct GalleryJourney {
  std::string name;
  // Runs in the fresh world before the game's first scene opens.
  std::function<void()> beforeStart;
  std::vector<GalleryState> states;
};

const std::vector<GalleryJourney>& GalleryJourneys();
// Every state of every journey, in order.
std::vector<const GalleryState*> GalleryStates();

// Closes every popup and opens home on its song list, as a player finds it.
bool ReturnHome(GallerySession& session);

}  // namespace tilefall::gallery
