#pragma once
// What draws a frame. The null renderer draws nothing (headless runs and tests);
// the window renderer draws through SDL.
namespace tilefall::platform {

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void RenderFrame() = 0;
  // Writes the last drawn frame to a PNG file; false when nothing can be captured.
  virtual bool CaptureScreenshot(const char* path) { return false; }
};

class NullRenderer final : public Renderer {
 public:
  void RenderFrame() override {}
};

}  // namespace tilefall::platform
