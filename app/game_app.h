#pragma once
// The game's session: start-up checks, the window (or none when headless), the
// objects that live for the whole session, the frame loop and the one ending.
#include <cstdint>
#include <string>

#include "app_options.h"

namespace tilefall::platform {
class SdlWindow;
}

namespace tilefall::app {

// Sets the platform up from the options, runs the frame loop, shuts down. Returns
// the exit code: 0, or 1 with one message on standard error when the game cannot
// start or its work fails.
int RunGame(const AppOptions& options);

struct FrameLoopEnd {
  std::string reason;  // what asked to quit: "quit requested", "SIGTERM", "600 frames played"
  int64_t frames = 0;
};

// Steps the engine, paced to the target frame rate (by the window's display when
// SDL reports vsync and the frames bear it out, else by the frame limiter), until
// the window asks to quit, a quit signal arrives or --frames is reached.
FrameLoopEnd RunFrameLoop(const AppOptions& options, const platform::SdlWindow* window = nullptr);

}  // namespace tilefall::app
