#pragma once
// What draws a frame. The null renderer draws nothing (headless runs and tests);
// the window renderer draws through SDL.
#include <cstdint>
#include <optional>
#include <vector>

namespace tilefall::platform {

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void RenderFrame() = 0;
  // Writes the last drawn frame to a PNG file; false when nothing can be captured.
  virtual bool CaptureScreenshot(const char* path) { return false; }
  // The screen as PNG bytes, drawn afresh; none when nothing can be captured.
  virtual std::optional<std::vector<uint8_t>> CapturePng() { return std::nullopt; }
};

class NullRenderer final : public Renderer {
 public:
  void RenderFrame() override {}
};

}  // namespace tilefall::platform
