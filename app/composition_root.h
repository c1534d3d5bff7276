#pragma once
// The one place where the game is put together. ComposeGame() fills every seam
// the lower layers leave open (sources, reporters, hooks: analytics, ads, the
// profile, the catalogue, the screens), connects the services to their
// deployment hosts and registers the builder of every scene; StartFirstScene()
// makes the session's managers and attaches the scene manager that opens the
// splash screen ("FirstLoad") on the first frame, which runs the start-up steps
// into the song list. The executable and the tests that start the real game call
// both, in that order, once per world.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/seams.h"

namespace tilefall::app {

// What only the executable knows: how the screen it draws can be read back.
struct GameHost {
  // The screen as PNG bytes, drawn afresh; none when nothing is drawn (headless).
  std::function<std::optional<std::vector<uint8_t>>()> captureScreenPng;
};

// What the composed game owns beside the world: the song audio every run plays
// through. Keep it until the world has been reset.
class ComposedGame {
 public:
  virtual ~ComposedGame() = default;
};

std::unique_ptr<ComposedGame> ComposeGame(const GameHost& host);
void StartFirstScene();

// Every seam the composition root fills, by name ("SceneManager::Seams::reportOpenScene"),
// with whether it is filled now: each `Seams` struct's own list of its members,
// and the ad network and the leaderboard source, which are installed rather than set.
using platform::SeamState;
std::vector<SeamState> SeamStates();
// The names of the seams still empty; empty once ComposeGame has run (and, for the
// leaderboard source, once the high scores are up).
std::vector<std::string> UnwiredSeams();

}  // namespace tilefall::app
