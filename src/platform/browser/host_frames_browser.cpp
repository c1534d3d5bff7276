// The browser form of the frame host: one game frame per animation frame of the
// page (emscripten_set_main_loop with fps 0 follows requestAnimationFrame), never
// a blocking loop. When the game ends, the loop is cancelled and the page hears
// the exit code through Module.tilefallEnded.
//
// A hidden page gets no animation frames, so the window's "hidden" event would
// wait for the page to come back while the song plays on: the host pauses the
// game the moment the page is hidden, between frames, as lost focus does.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <utility>

#include "platform/application.h"
#include "platform/engine.h"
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

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (!running || !event->hidden || Application::noFocusPause()) return EM_FALSE;
  Engine& engine = Engine::Instance();
  if (!engine.IsApplicationPaused()) engine.SetApplicationPaused(true);
  return EM_FALSE;
}

}  // namespace

bool HostDrivesFrames() { return true; }

void DriveFramesByHost(std::function<bool()> frame, std::function<int()> ended) {
  running = std::make_unique<HostFrames>(HostFrames{std::move(frame), std::move(ended)});
  EM_ASM({ Module.tilefallFramesStarted = true; });
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
  // fps 0: the browser's animation frames; false: return to the caller now.
  emscripten_set_main_loop_arg(RunOneFrame, running.get(), 0, false);
}

}  // namespace tilefall::platform
#endif
