// The desktop form: the game's own loop runs the frames (app/game_app.cpp); this
// plain loop is only the fallback a caller gets when it asks anyway.
#ifndef __EMSCRIPTEN__
#include "platform/host_frames.h"

namespace tilefall::platform {

bool HostDrivesFrames() { return false; }

void DriveFramesByHost(std::function<bool()> frame, std::function<int()> ended) {
  while (frame()) {
  }
  ended();
}

}  // namespace tilefall::platform
#endif
