#pragma once
// Frames stepped while a server on another thread answers: each frame of game
// time follows a short real pause, so the answer can arrive between frames, and a
// wall-clock limit ends the wait when it never does.
#include <functional>

namespace tilefall::testing {

// Steps engine frames of `frameSeconds` game time until `done` holds or
// `realLimitSeconds` of wall time have passed; true when `done` held.
bool StepUntil(const std::function<bool()>& done, double frameSeconds = 1.0 / 60.0, double realLimitSeconds = 5);

}  // namespace tilefall::testing
