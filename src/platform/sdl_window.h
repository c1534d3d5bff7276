#pragma once
// The desktop window: an SDL window and renderer, its event pump (quit, pause on
// minimise; touches and keys go to SdlInput) and the drawing of each frame.
#include <memory>

#include "platform/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace tilefall::platform {

class SdlWindow final : public Renderer {
 public:
  // Opens a window of the given size; nullptr (with a logged error) when SDL cannot.
  static std::unique_ptr<SdlWindow> Open(const char* title, int width, int height);
  ~SdlWindow() override;

  // Reads pending window events; a close request quits the application.
  void PumpEvents();
  void RenderFrame() override;
  bool CaptureScreenshot(const char* path) override;
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace tilefall::platform
