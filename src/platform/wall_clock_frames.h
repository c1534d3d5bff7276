#pragma once
// Frames stepped at the wall clock's pace on the manual clock, for tools and
// simulations that wait on something outside (a download): each frame advances
// game and real time by the wall-clock time since the one before, so time-outs
// count real seconds.
#include <functional>

namespace tilefall::platform {

// Steps frames until `done()` answers true (checked before every frame).
void StepAtWallClockUntil(const std::function<bool()>& done);

}  // namespace tilefall::platform
