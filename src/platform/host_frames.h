#pragma once
// Who runs the frames. On the desktop the game runs its own loop and paces it;
// in a browser the page's animation frames drive the game, one frame each, and
// the game must never block between them.
#include <functional>

namespace tilefall::platform {

// True where the host calls the game for each frame (a browser page).
bool HostDrivesFrames();

// Hands the frames to the host and returns at once: `frame` runs once per host
// frame until it returns false, then `ended` runs once and its exit code goes to
// the host. Where no host drives frames the frames run here, in a plain loop.
void DriveFramesByHost(std::function<bool()> frame, std::function<int()> ended);

}  // namespace tilefall::platform
