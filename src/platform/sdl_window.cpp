/*
 * Opens the window and renderer, feeds window events to the game and draws each frame or capture.
 * Open builds the parts in order, window, renderer, then scene renderer, and the destructor takes
 * them down in reverse. The shared state is viewport_, the fit of the design screen in output
 * pixels: event handling, drawing and WindowToDesign work from it, and MeasureViewport refreshes
 * it before each pump, frame and capture.
 */
#include "platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/render/picture_cache.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/sdl_input.h"

namespace tilefall::platform {

namespace {

// The display's refreshes a second, 0 when SDL does not know: the frame loop
// holds presents that come back much faster than this against SDL's vsync answer.
int RefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
}

}  // namespace

SdlWindow::SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::Open(const char* title, int width, int height, std::string* error) {
  // Reads SDL's error text while the return value is being made, so before a half-built window is
  // destroyed and its clean-up calls can change that text.
  const auto fail = [error](const char* what) -> std::unique_ptr<SdlWindow> {
    const std::string reason = std::string(what) + ": " + SDL_GetError();
    if (error) *error = reason;
    else Debug::LogError(reason);
    return nullptr;
  };
  SdlInput::ConfigureHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("Cannot start the video system");
  // From here an early return runs the destructor, which skips the parts still null and gives back
  // the subsystems started above.
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_) return fail("Cannot open the window");
  window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // The software renderer is asked for without vsync, so vsync_ follows whatever flags SDL then
  // reports.
  if (!window->renderer_) window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!window->renderer_) return fail("Cannot create a renderer");
  SDL_RendererInfo info{};
  const bool haveInfo = SDL_GetRendererInfo(window->renderer_, &info) == 0;
  // SDL's answer, taken as it is: no frame waits for a probe (the frame loop checks it).
  window->vsync_ = haveInfo && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  window->refreshRate_ = RefreshRate(window->window_);
  Debug::Log(std::string("Renderer: ") + (haveInfo && info.name ? info.name : "unknown") +
             (window->vsync_ ? ", vsync" : ", paced by the frame limiter") + ", display at " +
             std::to_string(window->refreshRate_) + " Hz");
  window->scene_ = std::make_unique<SceneRenderer>(window->renderer_);
  // No picture now: each screen's are loaded as it opens (ScreenPictures).
  window->MeasureViewport();
  // The smaller side is the limit for both directions: 8192 by 4096 gives 4096. It is 0 when the
  // renderer's info could not be read.
  Device::AttachWindow(haveInfo ? std::min(info.max_texture_width, info.max_texture_height) : 0);
  return window;
}

SdlWindow::~SdlWindow() {
  scene_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::MeasureViewport() {
  int w = 0, h = 0;
  // If the query fails, the last good fit stays in use.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) viewport_ = DesignViewport::FitScreen(w, h);
}

// With 640 points across 1280 output pixels kx is 2, so x = 100 becomes pixel 200 before the fit
// is undone. A window size of 0 falls back to a factor of 1, avoiding a division by zero.
Vector2 SdlWindow::WindowToDesign(Vector2 windowPoint) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Points to output pixels: a high-DPI window has more pixels than points.
  const float kx = w > 0 ? static_cast<float>(viewport_.outputWidth) / w : 1;
  const float ky = h > 0 ? static_cast<float>(viewport_.outputHeight) / h : 1;
  return viewport_.OutputToDesign({windowPoint.x * kx, windowPoint.y * ky});
}

// Fitted afresh in points, leaving viewport_, which is in pixels, untouched.
DesignViewport SdlWindow::PointViewport() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return DesignViewport::FitScreen(w, h);
}

void SdlWindow::PumpEvents() {
  MeasureViewport();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Measured again before the event is passed on, so touches queued behind a resize map through
    // the new fit.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MeasureViewport();
    SdlInput::HandleEvent(event, &viewport_);
    // The loop still drains the rest of the queue after a quit request.
    if (event.type == SDL_QUIT) Engine::Instance().Quit();
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) Engine::Instance().SetApplicationPaused(true);
      if (event.window.event == SDL_WINDOWEVENT_RESTORED && Engine::Instance().IsApplicationPaused())
        Engine::Instance().SetApplicationPaused(false);
    }
  }
}

void SdlWindow::RenderFrame() {
  MeasureViewport();
  scene_->Draw(viewport_.outputWidth, viewport_.outputHeight);
  SDL_RenderPresent(renderer_);
}

std::optional<std::vector<uint8_t>> SdlWindow::CapturePng() {
  MeasureViewport();
  scene_->Draw(viewport_.outputWidth, viewport_.outputHeight);
  // Read between drawing and presenting, as in CaptureScreenshot; the captured frame also appears
  // in the window.
  auto png = RendererPng(renderer_);
  SDL_RenderPresent(renderer_);
  return png;
}

bool SdlWindow::CaptureScreenshot(const char* path) {
  // Read back before presenting: after a present the back buffer's content is undefined.
  MeasureViewport();
  scene_->Draw(viewport_.outputWidth, viewport_.outputHeight);
  // The result is kept so that the frame is presented even when saving fails.
  const bool ok = SaveRendererPng(renderer_, path);
  SDL_RenderPresent(renderer_);
  return ok;
}

}  // namespace tilefall::platform
