// The browser form of the frame host: one game frame per animation frame of the
// page (emscripten_set_main_loop with fps 0 follows requestAnimationFrame), never
// a blocking loop. When the game ends, the loop is cancelled and the page hears
// the exit code through Module.tilefallEnded.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#include <utility>

#include "platform/host_frames.h"

namespace tilefall::platform {
namespace {

struct HostFrames {
  std::function<bool()> frame;
  std::function<int()> ended;
};

// Lives until the game ends; the page's loop holds only this pointer.
std::unique_ptr<HostFrames> running;

void RunOneFrame(void* arg) {
  auto* frames = static_cast<HostFrames*>(arg);
  if (frames->frame()) return;
  emscripten_cancel_main_loop();
  const int code = frames->ended();
  running.reset();
  EM_ASM({ if (Module.tilefallEnded) Module.tilefallEnded($0); }, code);
}

}  // namespace

bool HostDrivesFrames() { return true; }

void DriveFramesByHost(std::function<bool()> frame, std::function<int()> ended) {
  running = std::make_unique<HostFrames>(HostFrames{std::move(frame), std::move(ended)});
  EM_ASM({ Module.tilefallFramesStarted = true; });
  // fps 0: the browser's animation frames; false: return to the caller now.
  emscripten_set_main_loop_arg(RunOneFrame, running.get(), 0, false);
}

}  // namespace tilefall::platform
#endif
