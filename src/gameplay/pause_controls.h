#pragma once
// The pause's parts of the play field (run_pause.h): the pause button in the
// top left corner, the count over the middle of the screen, the "tap to
// continue" hint below the touch line and the glow over the tile a revived run
// waits for. Their texts are set and rasterised ahead as the field is built.
#include "gameplay/run_pause.h"

namespace tilefall {

namespace platform {
class GameObject;
}  // namespace platform

class OnManager;

// The hint's localisation key.
inline constexpr const char* kTapToContinueKey = "tap_to_continue";

// `tiles` is the tiles' world (the controller's object), `ui` the field's UI
// root; the button pauses `run`.
PauseControls BuildPauseControls(platform::GameObject* tiles, platform::GameObject* ui, OnManager* run);

}  // namespace tilefall
