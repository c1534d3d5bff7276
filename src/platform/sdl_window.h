#pragma once
// The desktop window: an SDL window and renderer (accelerated with vsync where
// the system has it, else SDL's software renderer), its event pump (quit, pause
// on minimise; touches and keys go to SdlInput) and the drawing of each frame
// through the scene renderer. The design screen is fitted into the window with
// bars, and touches are mapped back through the same fit.
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/design_viewport.h"
#include "platform/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace tilefall::platform {

class SceneRenderer;

class SdlWindow final : public Renderer {
 public:
  // Opens a window of the given size; nullptr when SDL cannot, with the reason in
  // `error` when one is given, else logged.
  static std::unique_ptr<SdlWindow> Open(const char* title, int width, int height, std::string* error = nullptr);
  ~SdlWindow() override;

  // Reads pending window events; a close request quits the application.
  void PumpEvents();
  void RenderFrame() override;
  bool CaptureScreenshot(const char* path) override;
  std::optional<std::vector<uint8_t>> CapturePng() override;
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  SceneRenderer& scene() const { return *scene_; }
  // Whether SDL reports that presenting waits for the display: then the display
  // paces the frames and the frame limiter can stand aside (DisplayPacing checks
  // it against the frames).
  bool vsync() const { return vsync_; }
  // The display's refreshes a second, 0 when SDL does not know.
  int refreshRate() const { return refreshRate_; }

  // Where the design screen sits in the window's pixels, as last measured.
  const DesignViewport& viewport() const { return viewport_; }
  // A window position in points (top-left origin, as SDL reports the mouse) to
  // the design screen point under it (bottom-left origin).
  Vector2 WindowToDesign(Vector2 windowPoint) const;
  // The design screen fitted into the window's size in points: where a click
  // (xdotool, the mouse) lands on what is drawn.
  DesignViewport PointViewport() const;

 private:
  SdlWindow();
  void MeasureViewport();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  DesignViewport viewport_;
  bool vsync_ = false;
  int refreshRate_ = 0;
};

}  // namespace tilefall::platform
